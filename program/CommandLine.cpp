// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "CheckReport.h"
#include "DataFileNames.h"
#include "Messages.h"
#include "QtText.h"
#include "ProgramFailure.h"
#include "SystemFile.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace {

// Reads the program's arguments and answers those that need no window. ReadCommandLine only
// parses: it yields an action, where the folder stands among the arguments, or a finished refusal.
// AnswerCommandLine carries the action out and returns text, and for a check it first changes the
// current folder, because the files are read from there. AnswerInTerminal joins the two, writes to
// the standard streams and chooses the exit status. No answer means that there is nothing to
// print, as for the drill itself.
struct TFileRole
{
    std::u16string_view Name;
    const char *Role;
};

// The roles are only marked for translation here, since the table is fixed at compile time.
// FileList translates them when the help is asked for, and must use the same context,
// "CommandLine", to find them.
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
    // A second pass, because the padding needs the longest name first: with a longest name of 20
    // characters, one of 8 gets 20 + 2 - 8 = 14 blanks. The unsigned difference cannot fall below
    // 2.
    for (const TFileRole &file : DataFiles)
        text += QStringLiteral("  ") + ToQString(file.Name) +
                QString(qsizetype(nameWidth + 2 - file.Name.size()), u' ') + Translated("CommandLine", file.Role) +
                u'\n';
    return text;
}

// %1: the data files, one a line; %2: where the installed ones are.
std::string HelpText()
{
    // The English text is also the key of its translation, so a changed character here leaves the
    // help untranslated until the catalogue follows. Nothing stands between %1 and %2, as each
    // line of the file list brings its own line break.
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
                                     "                    and every problem with its file and line, and exit with\n"
                                     "                    status 1 when there is any; also --check=FOLDER\n"
                                     "  --                end the options: what follows is the folder, even if it\n"
                                     "                    begins with \"-\"\n"
                                     "\n"
                                     "An option the drill does not know, a second folder or a folder without\n"
                                     "--check is named in one line, and the drill exits with status 2 without\n"
                                     "opening its window or checking anything.\n")
        .arg(FileList(), InstalledFilesNote())
        .toStdString();
}

std::string VersionText()
{
    // TYVOREL_VERSION has to be a string literal, as it is joined to its neighbours at compile
    // time.
    return "tyvorel " TYVOREL_VERSION "\n"
           "License GPLv3+: GNU GPL version 3 or later <https://www.gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

// The window's options that Qt reads, with one dash or two; those with a value take the next
// argument or "=VALUE".
constexpr std::array<std::string_view, 14> QtOptionsWithValue{
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "name",          "title"};
// These take no value, so the argument after one is read on its own. Keep the size equal to the
// number of names: a spare entry would be an empty name, and an argument such as "-=x" would match
// it.
constexpr std::array<std::string_view, 5> QtFlags{"reverse", "widgetcount", "nograb", "dograb", "qmljsdebugger"};

// The option's name without its dashes and value; empty for what is no option of Qt's.
std::string_view QtOptionName(std::string_view argument)
{
    if (!argument.starts_with('-'))
        return {};
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    // "--platform=xcb" gives "platform" and "-style" gives "style": without "=", find returns npos
    // and substr takes all the rest.
    return argument.substr(0, argument.find('='));
}

// An argument as a line may show it: the characters that would break the line or move the
// cursor are shown as "?".
QString Shown(int argc, const char *const argv[], int index)
{
    QString argument = ProgramArgument(argc, argv, index);
    for (QChar &character : argument)
        if (character.category() == QChar::Other_Control)
            character = u'?';
    return argument;
}

// The message comes in as marked source text with %1 for the argument, and is translated only
// here.
std::string Refusal(const char *message, int argc, const char *const argv[], int index)
{
    return (QStringLiteral("tyvorel: ") + Translated("CommandLine", message).arg(Shown(argc, argv, index)) + u'\n')
        .toStdString();
}

} // namespace

TCommandLine ReadCommandLine(int argc, const char *const argv[])
{
    TCommandLine commandLine;
    // 0 stands for no folder given, which is free to use because argv[0] is not among the
    // arguments read.
    int folder = 0;
    const auto refuse = [&](const char *message, int index) {
        // Replaces all that was read so far, so an earlier --help does not survive a later unknown
        // option.
        commandLine = {TCommandAction::Refuse, 0, 0, Refusal(message, argc, argv, index)};
        return commandLine;
    };
    // The first action asked for stays: "--version --help" prints the version.
    const auto decide = [&](TCommandAction action) {
        if (commandLine.Action == TCommandAction::Drill)
            commandLine.Action = action;
    };
    bool optionsEnded = false;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        // A lone "-" and an empty argument are no options and so count as a folder.
        const bool option = !optionsEnded && argument.size() > 1 && argument.starts_with('-');
        if (option && argument == "--") {
            // Only the first "--" ends the options; a second one is taken as the folder's name.
            optionsEnded = true;
            continue;
        }
        if (option && argument == "--help") {
            decide(TCommandAction::Help);
        } else if (option && argument == "--version") {
            decide(TCommandAction::Version);
        } else if (option && (argument == "--check" || argument.starts_with("--check="))) {
            decide(TCommandAction::Check);
            if (argument != "--check") {
                if (folder != 0)
                    return refuse(QT_TRANSLATE_NOOP("CommandLine", "a second folder, \"%1\": --check checks one"),
                                  index);
                folder = index;
                // The folder is kept as an argument's index and the number of characters to skip
                // in it: for "--check=data" that is 8, which leaves "data".
                commandLine.FolderSkip = int(std::string_view("--check=").size());
            }
        } else if (option) {
            const std::string_view name = QtOptionName(argument);
            // A flag passes with "=VALUE" attached too, as the name was cut off before it.
            if (std::find(QtFlags.begin(), QtFlags.end(), name) != QtFlags.end())
                continue;
            if (std::find(QtOptionsWithValue.begin(), QtOptionsWithValue.end(), name) == QtOptionsWithValue.end())
                return refuse(
                    QT_TRANSLATE_NOOP("CommandLine", "unknown option \"%1\" (tyvorel --help lists the options)"),
                    index);
            if (argument.find('=') != std::string_view::npos)
                continue;
            if (index + 1 == argc)
                return refuse(QT_TRANSLATE_NOOP("CommandLine", "the option \"%1\" needs a value"), index);
            // The value is stepped over unread, even if it looks like an option: in "-title
            // --help" the second argument is the title and no help is printed.
            ++index;
        } else {
            // Only remembered for now, since the folder may stand before its --check.
            if (folder != 0)
                return refuse(QT_TRANSLATE_NOOP("CommandLine", "a second folder, \"%1\": --check checks one"), index);
            folder = index;
            commandLine.FolderSkip = 0;
        }
    }
    // Can be judged only after the last argument: "data --check" is valid, "data" alone is not.
    if (folder != 0 && commandLine.Action == TCommandAction::Drill)
        return refuse(QT_TRANSLATE_NOOP("CommandLine", "an argument that is no option, \"%1\": only --check takes a "
                                                       "folder"),
                      folder);
    // Help and version drop a folder without complaint. After "--help --check=data" the skip of 8
    // is still set, so it is cleared along with the index.
    commandLine.FolderIndex = commandLine.Action == TCommandAction::Check ? folder : 0;
    if (commandLine.FolderIndex == 0)
        commandLine.FolderSkip = 0;
    return commandLine;
}

std::optional<TCommandLineAnswer> AnswerCommandLine(const TCommandLine &commandLine, int argc, const char *const argv[])
{
    switch (commandLine.Action) {
    case TCommandAction::Drill:
    // A refusal yields no answer here, just like the drill, so a caller that must tell the two
    // apart looks at the action first, as AnswerInTerminal does.
    case TCommandAction::Refuse:
        break;
    case TCommandAction::Help:
        return TCommandLineAnswer{HelpText(), false};
    case TCommandAction::Version:
        return TCommandLineAnswer{VersionText(), false};
    case TCommandAction::Check: {
        // Comes before the folder is entered and the files are read, the steps whose failures are
        // reported with a reason.
        MatchSystemTextsToMessages(LanguageOfMessages());
        const int index = commandLine.FolderIndex;
        // An empty reason means success. Without a folder argument the check stays in the current
        // folder.
        const QString reason = index > 0 ? EnterFolderArgument(argc, argv, index, commandLine.FolderSkip) : QString();
        if (!reason.isEmpty())
            return TCommandLineAnswer{Translated("CommandLine", "Cannot open folder \"%1\": %2\n")
                                          .arg(ProgramArgument(argc, argv, index).mid(commandLine.FolderSkip), reason)
                                          .toStdString(),
                                      true};
        // The current folder is asked for only now, so the report names the one just entered.
        return CheckDataFiles(CurrentFolder());
    }
    }
    return std::nullopt;
}

std::optional<TCommandLineAnswer> AnswerCommandLine(int argc, const char *const argv[])
{
    // For this caller a refused command line and the drill look the same: both return nothing.
    return AnswerCommandLine(ReadCommandLine(argc, argv), argc, argv);
}

int AnswerInTerminal(int argc, const char *const argv[])
{
    const TCommandLine commandLine = ReadCommandLine(argc, argv);
    // Handled before any answer is sought, so a refused command line checks nothing and writes
    // only to the standard error.
    if (commandLine.Action == TCommandAction::Refuse) {
        WriteStandardError(commandLine.Refusal);
        return ExitFailed;
    }
    const std::optional<TCommandLineAnswer> answer = AnswerCommandLine(commandLine, argc, argv);
    if (!answer)
        return EXIT_SUCCESS;
    // A value here means that writing failed, and it may be an empty string when no reason is
    // known; the line below then says "unknown error".
    if (const std::optional<QString> reason = WriteStandardOutput(answer->Text)) {
        const QString line = Translated("CommandLine", "tyvorel: the answer could not be written to the standard "
                                                       "output: %1\n")
                                 .arg(reason->isEmpty() ? Translated("ProgramFailure", "unknown error") : *reason);
        WriteStandardError(line.toStdString());
        return ExitFailed;
    }
    // Reached only once the answer is written. A folder that could not be opened counts as a
    // problem found and gives the same status.
    return answer->ProblemsFound ? EXIT_FAILURE : EXIT_SUCCESS;
}
