// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ProgramSystem.h"

#include <QtGlobal>

// Held while the application object is built. Qt ends a start without a usable display
// (DISPLAY unset, or naming a display that does not answer) with a fatal message that no
// platform plugin could be started, and an abort, after warnings meant for its developers.
// Meanwhile Qt's messages are held back; that fatal one is replaced by one line that names the
// display and how to get one, and the program ends with status 1 instead of a core dump. Once
// built, the held messages go out as they came.
class TStartupMessages
{
public:
    explicit TStartupMessages(TLanguage language);
    ~TStartupMessages();
    TStartupMessages(const TStartupMessages &) = delete;
    TStartupMessages &operator=(const TStartupMessages &) = delete;
};

// The line said when no display can be opened, by the display variables as they are set.
std::string NoDisplayLine(TLanguage language, const char *display, const char *waylandDisplay);
