// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <exception>

// The title of every box: the program file's name without its folder, cut at its
// first ".", every character after the first in lower case. Nothing ever sets another.
QString ApplicationTitle(const QString &programFile);
QString ApplicationTitle();

// One "." after a message whose last character sorts above it, none after ". ,)".
QString ErrorBoxText(const QString &message);

// The error's text as the box shows it.
QString ErrorMessage(const std::exception &error);

// Modal boxes captioned with the application title; both return once OK is pressed.
void ShowErrorBox(const QString &message);
void ShowNoticeBox(const QString &text);

// Every handler runs inside this guard: Qt must never see an exception, and an
// error ends the handler at its step, shows the box and leaves the program running.
template <typename Handler>
void RunGuarded(Handler &&handler) noexcept
{
    QString message;
    try {
        handler();
        return;
    } catch (const std::exception &error) {
        message = ErrorMessage(error);
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    ShowErrorBox(message);
}
