// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "CheckReport.h"
#include "DataFileNames.h"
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
    std::string_view Role;
    std::string_view CzechRole;
};

constexpr std::array DataFiles{
    TFileRole{CommandListFileName, "the commands offered in every answer box, one per line",
              "příkazy nabízené v každém poli odpovědi, jeden na řádek"},
    TFileRole{HelpFileName, "the help text shown when no check report is shown",
              "nápověda, zobrazená, není-li zobrazen výsledek kontroly"},
    TFileRole{InstructionsFileName, "the instructions for the student", "pokyny pro studenta"},
};

std::string FileList(TLanguage language)
{
    std::string text;
    std::size_t nameWidth = 0;
    for (const TFileRole &file : DataFiles)
        nameWidth = std::max(nameWidth, file.Name.size());
    for (const TFileRole &file : DataFiles) {
        text += "  " + ToQString(file.Name).toStdString() + std::string(nameWidth + 2 - file.Name.size(), ' ');
        text += language == TLanguage::Czech ? file.CzechRole : file.Role;
        text += '\n';
    }
    return text;
}

std::string HelpText(TLanguage language)
{
    if (language == TLanguage::Czech)
        return "Použití: tyvorel [--help | --version | --check [SLOŽKA]]\n"
               "\n"
               "Procvičování převodů hodnot mezi datovými typy: každý z 22 řádků okna uvádí\n"
               "typ, z něhož se převádí, a typ, na který se převádí, a student vybere příkaz,\n"
               "který převod provede. Kontrola test oznámkuje.\n"
               "\n"
               "Program čte tři textové soubory ze své aktuální složky:\n" +
               FileList(language) + std::string(InstalledFilesNote(language)) +
               "\n"
               "Volby:\n"
               "  --help            vypíše tento text a skončí\n"
               "  --version         vypíše verzi a skončí\n"
               "  --check [SLOŽKA]  bez okna prověří tři soubory ve SLOŽCE (jinak ve složce,\n"
               "                    v níž by program běžel), vypíše klíč odpovědí a každý\n"
               "                    problém se souborem a řádkem; při problému skončí\n"
               "                    s nenulovým kódem\n"
               "Ostatní argumenty se ignorují.\n";
    return "Usage: tyvorel [--help | --version | --check [FOLDER]]\n"
           "\n"
           "A drill in converting values between data types, its window in Czech: each of\n"
           "22 rows names a type to convert from and one to convert to, and the student\n"
           "picks the command that performs the conversion. The check grades the test.\n"
           "\n"
           "The drill reads three text files from its current directory:\n" +
           FileList(language) + std::string(InstalledFilesNote(language)) +
           "\n"
           "Options:\n"
           "  --help            print this text and exit\n"
           "  --version         print the version and exit\n"
           "  --check [FOLDER]  vet the three files in FOLDER (by default in the folder the\n"
           "                    drill would run in) without a window: print the answer key\n"
           "                    and every problem with its file and line, and exit with a\n"
           "                    non-zero status when there is any\n"
           "Any other argument is ignored.\n";
}

std::string VersionText()
{
    return "tyvorel " TYVOREL_VERSION "\n"
           "License GPLv3+: GNU GPL version 3 or later <https://www.gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

// folderIndex: the argument that names the folder, 0 for the current one.
TCommandLineAnswer Check(int argc, const char *const argv[], int folderIndex, TLanguage language)
{
    const QString reason = folderIndex > 0 ? EnterFolderArgument(argc, argv, folderIndex) : QString();
    if (!reason.isEmpty()) {
        const QString text = language == TLanguage::Czech ? QStringLiteral("Složku „%1“ nelze otevřít: %2\n")
                                                          : QStringLiteral("Cannot open folder \"%1\": %2\n");
        return {text.arg(ProgramArgument(argc, argv, folderIndex), reason).toStdString(), true};
    }
    return CheckDataFiles(CurrentFolder(), language);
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
        return TCommandLineAnswer{HelpText(LanguageOfMessages()), false};
    if (argument == "--version")
        return TCommandLineAnswer{VersionText(), false};
    // The folder is the next argument unless that is another option.
    const bool folderGiven = index + 1 < argc && !std::string_view(argv[index + 1]).starts_with("--");
    return Check(argc, argv, folderGiven ? index + 1 : 0, LanguageOfMessages());
}
