// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"
#include "CommandLine.h"
#include "Messages.h"
#include "PageWindow.h"
#include "ProgramFailure.h"
#include "ProgramSystem.h"
#include "RandomSource.h"
#include "StartupMessages.h"
#include "TForm1.h"

#include <QApplication>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

int RunDrill(int argc, char *argv[])
{
    // On the heap: in the browser main returns to the page, which drives the window from its
    // own callbacks from then on, so the drill must outlive main's frame. QApplication keeps a
    // reference to its argc, hence the copy here.
    struct TRunningDrill
    {
        RandomSource Random{&ReseedClock};
        int Argc = 0;
        std::optional<QApplication> Application;
        std::optional<TForm1> Form;
    };
    auto drill = std::make_unique<TRunningDrill>();
    drill->Argc = argc;
    // Seeded before the window exists, so the first test differs from start to start.
    drill->Random.ReseedFromClock();
    {
        TStartupMessages startup(drill->Argc, argv);
        drill->Application.emplace(drill->Argc, argv);
        startup.Replay();
    }
    SetUpApplication();

    TForm1 &form = drill->Form.emplace(drill->Random);
    FitWindowToPage(form);
    // Not show(), which opens a window full screen where the platform says so (the browser's):
    // the form has its size and its frame everywhere.
    form.showNormal();
    TakeThemeIconOnceShown(form);
    if constexpr (PageRunsEventLoop) {
        // Kept for as long as the page is open.
        static_cast<void>(drill.release());
        return EXIT_SUCCESS;
    }
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    // The system's reason texts in --check follow the user's language, as the rest does.
    std::setlocale(LC_ALL, "");
    UseMessageLanguage(LanguageOfMessages());

    // Answered before the application object exists, so they need no display.
    if (const TCommandAction action = ReadCommandLine(argc, argv).Action; action != TCommandAction::Drill) {
        const auto answer = [&] { return AnswerInTerminal(argc, argv); };
        if (action == TCommandAction::Check)
            return RunReportingFailure(QT_TRANSLATE_NOOP("ProgramFailure", "checking the files (--check) failed"),
                                       answer);
        return RunReportingFailure(QT_TRANSLATE_NOOP("ProgramFailure", "printing the help or the version failed"),
                                   answer);
    }
    return RunReportingFailure(QT_TRANSLATE_NOOP("ProgramFailure", "the drill's window failed"),
                               [&] { return RunDrill(argc, argv); });
}
