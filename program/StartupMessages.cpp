// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartupMessages.h"

#include <QByteArray>
#include <QMessageLogger>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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
TLanguage HeldLanguage = TLanguage::English;
bool PlatformAskedFor = false;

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
    if (noPlatform && DisplayIsTheCause()) {
        const std::string line = NoDisplayLine(HeldLanguage, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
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

TStartupMessages::TStartupMessages(TLanguage language, int argc, const char *const argv[])
{
    HeldLanguage = language;
    PlatformAskedFor = IsSet("QT_QPA_PLATFORM");
    for (int index = 1; index < argc; ++index)
        if (std::strcmp(argv[index], "-platform") == 0 || std::strcmp(argv[index], "--platform") == 0)
            PlatformAskedFor = true;
    qInstallMessageHandler(&HoldMessage);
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

std::string NoDisplayLine(TLanguage language, const char *display, const char *waylandDisplay)
{
    const bool czech = language == TLanguage::Czech;
    std::string line = czech ? "tyvorel: okno nelze otevřít, " : "tyvorel: cannot open the window: ";
    const bool displaySet = display != nullptr && *display != '\0';
    const bool waylandSet = waylandDisplay != nullptr && *waylandDisplay != '\0';
    const std::string x11 = displaySet ? std::string("DISPLAY=\"") + display + "\"" : std::string();
    const std::string wayland = waylandSet ? std::string("WAYLAND_DISPLAY=\"") + waylandDisplay + "\"" : std::string();
    if (displaySet && waylandSet)
        line +=
            czech ? "neodpovídá displej " + x11 + " ani " + wayland : "neither " + x11 + " nor " + wayland + " answers";
    else if (displaySet || waylandSet)
        line +=
            czech ? "displej " + x11 + wayland + " neodpovídá" : "the display " + x11 + wayland + " does not answer";
    else
        line += czech ? "není nastaven displej (proměnná DISPLAY)" : "no display is set (DISPLAY is empty)";
    line += czech ? ". Spusťte program v grafickém prostředí nebo bez něj na virtuálním displeji: "
                    "xvfb-run tyvorel\n"
                  : ". Start the drill on a desktop, or without one on a virtual display: xvfb-run tyvorel\n";
    return line;
}
