// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"
#include "CommandLine.h"
#include "Messages.h"
#include "ProgramFailure.h"
#include "ProgramSystem.h"
#include "RandomSource.h"
#include "StartupMessages.h"
#include "TForm1.h"

#include <QApplication>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

int AnswerInTerminal(int argc, const char *const argv[])
{
    const std::optional<TCommandLineAnswer> answer = AnswerCommandLine(argc, argv);
    const bool written = answer && WriteStandardOutput(answer->Text);
    return written && !answer->ProblemsFound ? EXIT_SUCCESS : EXIT_FAILURE;
}

// What the event loop works with. In the browser exec() hands the page back to the browser by
// throwing through main, and the catch on the way resets the stack, whose memory is then
// reused: there these must not live on it. Destroyed in reverse order, the form first.
// The application keeps argc and argv, which in the browser lie on that stack too.
struct TDrillRun
{
    TDrillRun(int argc, char *argv[]) : ArgumentCount(argc), Arguments(argv, argv + argc)
    {
        for (std::string &argument : Arguments)
            ArgumentPointers.push_back(argument.data());
        ArgumentPointers.push_back(nullptr);
    }

    int ArgumentCount;
    std::vector<std::string> Arguments;
    std::vector<char *> ArgumentPointers;
    RandomSource Random{&ReseedClock};
    std::optional<QApplication> Application;
    std::optional<TForm1> Form;
};

int RunDrill(int &argc, char *argv[])
{
#ifdef __EMSCRIPTEN__
    // Never destroyed: the page's end ends everything.
    TDrillRun &run = *new TDrillRun(argc, argv);
#else
    TDrillRun run(argc, argv);
#endif
    // Seeded before the window exists, so the first test differs from start to start.
    run.Random.ReseedFromClock();

    {
        TStartupMessages startup(run.ArgumentCount, run.ArgumentPointers.data());
        run.Application.emplace(run.ArgumentCount, run.ArgumentPointers.data());
        startup.Replay();
    }
    SetUpApplication();

    run.Form.emplace(run.Random);
    run.Form->show();
    TakeThemeIconOnceShown(*run.Form);
    return run.Application->exec();
}

} // namespace

int main(int argc, char *argv[])
{
    // The system's reason texts in --check follow the user's language, as the rest does.
    std::setlocale(LC_ALL, "");
    UseMessageLanguage(LanguageOfMessages());

    // Answered before the application object exists, so they need no display.
    if (const int option = CommandLineOption(argc, argv); option != 0) {
        const auto answer = [&] { return AnswerInTerminal(argc, argv); };
        if (std::string_view(argv[option]) == "--check")
            return RunReportingFailure(QT_TRANSLATE_NOOP("ProgramFailure", "checking the files (--check) failed"),
                                       answer);
        return RunReportingFailure(QT_TRANSLATE_NOOP("ProgramFailure", "printing the help or the version failed"),
                                   answer);
    }
    return RunReportingFailure(QT_TRANSLATE_NOOP("ProgramFailure", "the drill's window failed"),
                               [&] { return RunDrill(argc, argv); });
}
