// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"
#include "CommandLine.h"
#include "ProgramSystem.h"
#include "RandomSource.h"
#include "TForm1.h"

#include <QApplication>

#include <clocale>
#include <cstdlib>

int main(int argc, char *argv[])
{
    // Seeded before anything else runs, so the first test differs from start to start.
    RandomSource random(&ReseedClock);
    random.ReseedFromClock();

    // The system's reason texts in --check follow the user's language, as the rest does.
    std::setlocale(LC_ALL, "");
    // Answered before the application object exists, so they need no display.
    if (const std::optional<TCommandLineAnswer> answer = AnswerCommandLine(argc, argv)) {
        const bool written = WriteStandardOutput(answer->Text);
        return written && !answer->ProblemsFound ? EXIT_SUCCESS : EXIT_FAILURE;
    }

    QApplication application(argc, argv);
    SetUpApplication();

    TForm1 form(random);
    form.show();
    TakeThemeIconOnceShown(form);
    return application.exec();
}
