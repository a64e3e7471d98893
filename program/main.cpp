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
#include <string_view>

namespace {

int AnswerInTerminal(int argc, const char *const argv[])
{
    const std::optional<TCommandLineAnswer> answer = AnswerCommandLine(argc, argv);
    const bool written = answer && WriteStandardOutput(answer->Text);
    return written && !answer->ProblemsFound ? EXIT_SUCCESS : EXIT_FAILURE;
}

int RunDrill(int &argc, char *argv[])
{
    // Seeded before the window exists, so the first test differs from start to start.
    RandomSource random(&ReseedClock);
    random.ReseedFromClock();

    std::optional<QApplication> application;
    {
        TStartupMessages startup(argc, argv);
        application.emplace(argc, argv);
        startup.Replay();
    }
    SetUpApplication();

    TForm1 form(random);
    form.show();
    TakeThemeIconOnceShown(form);
    return application->exec();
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
