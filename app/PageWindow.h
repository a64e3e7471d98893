// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// What the window needs of the page it lives in. In the browser (PageWindowWeb.cpp) the form
// is the page's: no title bar of Qt's own to close or drag it by, a size that cannot change,
// a Tab at either end of it that leaves for the page, and the calls the page script makes
// (web/tyvorel-page.js) to repaint it at a new pixel ratio, to bring the focus in from the page
// and to ask whether a control uses a wheel turn or a swipe. On the desktop
// (PageWindowDesktop.cpp) nothing changes.

// Called once, before the window is first shown.
void FitWindowToPage(QWidget &window);
