// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

class QWidget;

// What the program sets on the application before its window exists.
void SetUpApplication();

// The program's icon from the desktop's icon theme, or the one built in.
QIcon ProgramIcon();

// The application has the built-in icon from SetUpApplication on, and ProgramIcon once
// window, already shown, has had its first frame painted.
void TakeThemeIconOnceShown(QWidget &window);
