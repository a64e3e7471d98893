// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorBox.h"

#include "Messages.h"
#include "OpenError.h"
#include "ProgramSystem.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace {

// The error's text as the box shows it.
QString ErrorMessage(const std::exception &error)
{
    if (const auto *openError = dynamic_cast<const EFOpenError *>(&error))
        return openError->message();
    return QString::fromUtf8(error.what());
}

void ShowModalBox(QMessageBox::Icon icon, const QString &text)
{
    // Owned by the active window, or by none while the window is still being built.
    QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::Ok, QApplication::activeWindow());
    // The text holds paths and files' words: guessed as rich text, a folder named <img src=…>
    // would make the box open, or wait forever on, whatever the tag names.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace

void ShowErrorBox(const QString &message)
{
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    ShowModalBox(QMessageBox::Critical, ErrorBoxText(message));
}

void ShowCaughtError(const std::exception *error, void (*show)(const QString &message)) noexcept
{
    try {
        show(error ? ErrorMessage(*error) : QStringLiteral("Unknown error"));
    } catch (...) {
        // No allocation from here on: what is left of memory may not hold a string.
        for (const char *piece : {"tyvorel: ", error ? error->what() : "Unknown error", "\n"})
            WriteStandardError(piece);
    }
}

void ShowNoticeBox(const QString &text)
{
    ShowModalBox(QMessageBox::NoIcon, text);
}
