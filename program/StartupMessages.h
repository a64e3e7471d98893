// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <string>

// Held while the application object is built. Qt ends a start where no platform plugin could
// be started with a fatal message and an abort, after warnings meant for its developers.
// Meanwhile Qt's messages are held back. Where the cause is the display (the X server did not
// answer, or no display is set and no platform was asked for), that fatal message is replaced
// by one line that names the display and how to get one; otherwise the held messages and Qt's
// own text go out. Either way the program ends with status 1 instead of a core dump.
class TStartupMessages
{
public:
    // A "-platform" argument asks for a platform, as QT_QPA_PLATFORM does.
    TStartupMessages(int argc, const char *const argv[]);
    // Stops holding; what is still held goes out if it can, and is dropped if it cannot.
    ~TStartupMessages();
    TStartupMessages(const TStartupMessages &) = delete;
    TStartupMessages &operator=(const TStartupMessages &) = delete;

    // Once the application is built: stops holding, and the held messages go out as they came.
    void Replay();
};

// The line said when no display can be opened, by the display variables as they are set, in the
// language of messages.
std::string NoDisplayLine(const char *display, const char *waylandDisplay);
