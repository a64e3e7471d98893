// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "CheckReport.h"
#include "DataFileNames.h"
#include "Messages.h"
#include "QtText.h"
#include "SystemFile.h"

#include <QString>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

struct TFileRole
{
    std::u16string_view Name;
    const char *Role;
};

constexpr std::array DataFiles{
    TFileRole{CommandListFileName,
              QT_TRANSLATE_NOOP("CommandLine", "the commands offered in every answer box, one per line")},
    TFileRole{HelpFileName, QT_TRANSLATE_NOOP("CommandLine", "the help text shown when no check report is shown")},
    TFileRole{InstructionsFileName, QT_TRANSLATE_NOOP("CommandLine", "the instructions for the student")},
};

QString FileList()
{
    QString text;
    std::size_t nameWidth = 0;
    for (const TFileRole &file : DataFiles)
        nameWidth = std::max(nameWidth, file.Name.size());
    for (const TFileRole &file : DataFiles)
        text += QStringLiteral("  ") + ToQString(file.Name) +
                QString(qsizetype(nameWidth + 2 - file.Name.size()), u' ') + Translated("CommandLine", file.Role) +
                u'\n';
    return text;
}

// %1: the data files, one a line; %2: where the installed ones are.
std::string HelpText()
{
    return Translated("CommandLine", "Usage: tyvorel [--help | --version | --check [FOLDER]]\n"
                                     "\n"
                                     "A drill in converting values between data types, its window in Czech: each of\n"
                                     "22 rows names a type to convert from and one to convert to, and the student\n"
                                     "picks the command that performs the conversion. The check grades the test.\n"
                                     "\n"
                                     "The drill reads three text files from its current directory:\n"
                                     "%1%2"
                                     "\n"
                                     "Options:\n"
                                     "  --help            print this text and exit\n"
                                     "  --version         print the version and exit\n"
                                     "  --check [FOLDER]  vet the three files in FOLDER (by default in the folder the\n"
                                     "                    drill would run in) without a window: print the answer key\n"
                                     "                    and every problem with its file and line, and exit with a\n"
                                     "                    non-zero status when there is any\n"
                                     "Any other argument is ignored.\n")
        .arg(FileList(), InstalledFilesNote())
        .toStdString();
}

std::string VersionText()
{
    return "tyvorel " TYVOREL_VERSION "\n"
           "License GPLv3+: GNU GPL version 3 or later <https://www.gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

// folderIndex: the argument that names the folder, 0 for the current one.
TCommandLineAnswer Check(int argc, const char *const argv[], int folderIndex)
{
    const QString reason = folderIndex > 0 ? EnterFolderArgument(argc, argv, folderIndex) : QString();
    if (!reason.isEmpty())
        return {Translated("CommandLine", "Cannot open folder \"%1\": %2\n")
                    .arg(ProgramArgument(argc, argv, folderIndex), reason)
                    .toStdString(),
                true};
    return CheckDataFiles(CurrentFolder());
}

} // namespace

int CommandLineOption(int argc, const char *const argv[])
{
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--help" || argument == "--version" || argument == "--check")
            return index;
    }
    return 0;
}

std::optional<TCommandLineAnswer> AnswerCommandLine(int argc, const char *const argv[])
{
    const int index = CommandLineOption(argc, argv);
    if (index == 0)
        return std::nullopt;
    const std::string_view argument = argv[index];
    if (argument == "--help")
        return TCommandLineAnswer{HelpText(), false};
    if (argument == "--version")
        return TCommandLineAnswer{VersionText(), false};
    // The folder is the next argument unless that is another option.
    const bool folderGiven = index + 1 < argc && !std::string_view(argv[index + 1]).starts_with("--");
    return Check(argc, argv, folderGiven ? index + 1 : 0);
}
