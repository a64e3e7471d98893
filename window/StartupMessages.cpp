// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartupMessages.h"

#include <QByteArray>
#include <QMessageLogger>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Holds back Qt's messages while a TStartupMessages object lives and logs them again when it is
// destroyed. The constructor installs HoldMessage, which copies nonfatal messages into Held; the
// destructor removes the handler and replays the copies in order. Fatal messages are written at
// once, with NoDisplayLine supplying the words when no platform plugin could be started. The state
// is global because Qt takes a plain function as handler, so two such objects must not overlap.
struct THeldMessage
{
    QtMsgType Type;
    // The context's strings are copied, as its pointers need not outlive the handler call.
    QByteArray File;
    int Line;
    QByteArray Function;
    QByteArray Category;
    QString Text;
};

// Guards Held, since Qt calls the handler on whichever thread logs.
std::mutex HeldLock;
std::vector<THeldMessage> Held;
TLanguage HeldLanguage = TLanguage::English;

void HoldMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Qt's words when no platform plugin, the link to the display, could be started.
    if (type == QtFatalMsg && text.contains(QLatin1StringView("platform plugin"))) {
        // Qt would abort on return. Nothing is freed or flushed behind the line's back: the
        // program has not begun anything a file or a user could miss.
        const std::string line = NoDisplayLine(HeldLanguage, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
        std::fputs(line.c_str(), stderr);
        // _Exit runs no exit handlers and need not flush the streams, so both are flushed by hand
        // first.
        std::fflush(stderr);
        std::fflush(stdout);
        std::_Exit(1);
    }
    if (type == QtFatalMsg) {
        // Any other fatal error is Qt's own, told in its words before Qt aborts.
        std::fputs(text.toLocal8Bit().append('\n').constData(), stderr);
        return;
    }
    const std::lock_guard lock(HeldLock);
    Held.push_back({type, context.file, context.line, context.function, context.category, text});
}

// Turns a null copy back into the null pointer it came from; constData() alone would give a
// pointer to an empty string.
const char *OrNull(const QByteArray &text)
{
    return text.isNull() ? nullptr : text.constData();
}

} // namespace

TStartupMessages::TStartupMessages(TLanguage language)
{
    // Set before the handler is installed, which may need it from its first call on.
    HeldLanguage = language;
    qInstallMessageHandler(&HoldMessage);
}

TStartupMessages::~TStartupMessages()
{
    // Has to come before the replay: with HoldMessage still installed, the messages logged below
    // would land in Held again. Null brings back Qt's default handler.
    qInstallMessageHandler(nullptr);
    std::vector<THeldMessage> held;
    {
        const std::lock_guard lock(HeldLock);
        // Swapped out so that the lock is not held while logging.
        held.swap(Held);
    }
    for (const THeldMessage &message : held) {
        const QMessageLogger logger(OrNull(message.File), message.Line, OrNull(message.Function),
                                    OrNull(message.Category));
        const QByteArray text = message.Text.toLocal8Bit();
        switch (message.Type) {
        case QtDebugMsg:
            // Passed as an argument, so a percent sign in the text is not read as a format.
            logger.debug("%s", text.constData());
            break;
        case QtInfoMsg:
            logger.info("%s", text.constData());
            break;
        case QtWarningMsg:
            logger.warning("%s", text.constData());
            break;
        case QtCriticalMsg:
        // HoldMessage stores no fatal message; the case completes the switch without a call that
        // would abort.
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
    // A variable set to an empty string counts as unset.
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
    line += czech ? ". Spusťte program v grafickém prostředí, nebo bez něj na virtuálním displeji: "
                    "xvfb-run tyvorel\n"
                  : ". Start the drill on a desktop, or without one on a virtual display: xvfb-run tyvorel\n";
    return line;
}
