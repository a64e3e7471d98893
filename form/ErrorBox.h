// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <exception>

// Modal boxes captioned with the application title (Messages.h); both return once OK is pressed.
void ShowErrorBox(const QString &message);
void ShowNoticeBox(const QString &text);

// Shows the box for an error a handler ended with (null: not a std::exception) by show.
// Where that fails too, memory having run out for the message or the box, the error goes to
// the standard error in one line, and the program keeps running.
void ShowCaughtError(const std::exception *error, void (*show)(const QString &message) = &ShowErrorBox) noexcept;

// Every handler runs inside this guard: Qt must never see an exception, and an
// error ends the handler at its step, shows the box and leaves the program running.
template <typename Handler>
void RunGuarded(Handler &&handler) noexcept
{
    try {
        handler();
    } catch (const std::exception &error) {
        ShowCaughtError(&error);
    } catch (...) {
        ShowCaughtError(nullptr);
    }
}
