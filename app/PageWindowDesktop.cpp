// SPDX-License-Identifier: GPL-3.0-or-later
// On the desktop the window is the window manager's: framed, moved and closed there.
#include "PageWindow.h"

void FitWindowToPage(QWidget &)
{
}
