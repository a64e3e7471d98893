// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartupMessages.h"

#include "Messages.h"
#include "ProgramSystem.h"

#include <QByteArray>
#include <QMessageLogger>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct THeldMessage
{
    QtMsgType Type;
    QByteArray File;
    int Line;
    QByteArray Function;
    QByteArray Category;
    QString Text;
};

std::mutex HeldLock;
std::vector<THeldMessage> Held;
bool PlatformAskedFor = false;

// message with %1, %2, … replaced by arguments, which stay the bytes they are: a display's name
// is the variable's setting, in no particular encoding.
std::string Filled(const QString &message, std::initializer_list<std::string> arguments)
{
    const std::string text = message.toStdString();
    std::string filled;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::size_t index = at + 1 < text.size() ? std::size_t(text[at + 1] - '1') : arguments.size();
        if (text[at] == '%' && index < arguments.size()) {
            filled += arguments.begin()[index];
            ++at;
        } else {
            filled += text[at];
        }
    }
    return filled;
}

const char *OrNull(const QByteArray &text)
{
    return text.isNull() ? nullptr : text.constData();
}

bool IsSet(const char *variable)
{
    const char *value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Called with HeldLock held. The xcb plugin's own words (Qt 6) when the X server does not answer.
bool DisplayIsTheCause()
{
    for (const THeldMessage &message : Held)
        if (message.Category == "qt.qpa.xcb" &&
            message.Text.startsWith(QLatin1StringView("could not connect to display")))
            return true;
    return !PlatformAskedFor && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY");
}

void WriteFormatted(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    QByteArray line = qFormatLogMessage(type, context, text).toLocal8Bit();
    while (line.endsWith('\n'))
        line.chop(1);
    std::fputs(line.append('\n').constData(), stderr);
}

void HoldMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        const std::lock_guard lock(HeldLock);
        try {
            Held.push_back({type, context.file, context.line, context.function, context.category, text});
        } catch (...) {
            // Out of memory: the message is lost, not the program.
        }
        return;
    }
    // Qt would abort on return. Nothing is freed or flushed behind the exit's back: the program
    // has not begun anything a file or a user could miss.
    const std::lock_guard lock(HeldLock);
    // Qt's words when no platform plugin, the link to the display, could be started.
    const bool noPlatform = text.contains(QLatin1StringView("platform plugin"));
    const bool display = noPlatform && DisplayIsTheCause();
    // The libraries' own lines about the display would only come before the one line here.
    ReleaseStandardError(!display);
    if (display) {
        const std::string line = NoDisplayLine(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
        std::fputs(line.c_str(), stderr);
    } else {
        // The cause is told in Qt's words: a platform that does not exist, a library it lacks.
        for (const THeldMessage &message : Held)
            WriteFormatted(message.Type,
                           QMessageLogContext(OrNull(message.File), message.Line, OrNull(message.Function),
                                              OrNull(message.Category)),
                           message.Text);
        Held.clear();
        WriteFormatted(type, context, text);
        if (!noPlatform)
            return; // Any other fatal error is Qt's own, and so is its abort.
    }
    std::fflush(stderr);
    std::fflush(stdout);
    std::_Exit(1);
}

} // namespace

TStartupMessages::TStartupMessages(int argc, const char *const argv[])
{
    PlatformAskedFor = IsSet("QT_QPA_PLATFORM");
    for (int index = 1; index < argc; ++index)
        if (std::strcmp(argv[index], "-platform") == 0 || std::strcmp(argv[index], "--platform") == 0)
            PlatformAskedFor = true;
    qInstallMessageHandler(&HoldMessage);
    HoldStandardError();
}

TStartupMessages::~TStartupMessages()
{
    // Reached without Replay only when building the application failed: what Qt said until then
    // may tell why, but a failure to say it must not end the program here.
    try {
        Replay();
    } catch (...) {
        qInstallMessageHandler(nullptr);
    }
}

void TStartupMessages::Replay()
{
    ReleaseStandardError(true);
    qInstallMessageHandler(nullptr);
    std::vector<THeldMessage> held;
    {
        const std::lock_guard lock(HeldLock);
        held.swap(Held);
    }
    for (const THeldMessage &message : held) {
        const QMessageLogger logger(OrNull(message.File), message.Line, OrNull(message.Function),
                                    OrNull(message.Category));
        const QByteArray text = message.Text.toLocal8Bit();
        switch (message.Type) {
        case QtDebugMsg:
            logger.debug("%s", text.constData());
            break;
        case QtInfoMsg:
            logger.info("%s", text.constData());
            break;
        case QtWarningMsg:
            logger.warning("%s", text.constData());
            break;
        case QtCriticalMsg:
        case QtFatalMsg:
            logger.critical("%s", text.constData());
            break;
        }
    }
}

std::string NoDisplayLine(const char *display, const char *waylandDisplay)
{
    const bool displaySet = display != nullptr && *display != '\0';
    const bool waylandSet = waylandDisplay != nullptr && *waylandDisplay != '\0';
    const std::string x11 = displaySet ? std::string("DISPLAY=\"") + display + "\"" : std::string();
    const std::string wayland = waylandSet ? std::string("WAYLAND_DISPLAY=\"") + waylandDisplay + "\"" : std::string();
    std::string cause;
    if (displaySet && waylandSet)
        cause = Filled(Translated("StartupMessages", "neither %1 nor %2 answers"), {x11, wayland});
    else if (displaySet || waylandSet)
        cause = Filled(Translated("StartupMessages", "the display %1 does not answer"), {x11 + wayland});
    else
        cause = Translated("StartupMessages", "no display is set (DISPLAY is empty)").toStdString();
    return Filled(Translated("StartupMessages", "tyvorel: cannot open the window: %1. Start the drill on a desktop, or "
                                                "without one on a virtual display: xvfb-run tyvorel\n"),
                  {cause});
}
