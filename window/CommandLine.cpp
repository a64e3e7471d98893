// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "DataFileNames.h"

#include <QString>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Answers --help and --version with ready-made text. InformationRequested scans the arguments and
// returns the result of HelpText or VersionText, or nothing. HelpText builds its file list from
// the DataFiles table, so names and descriptions are kept in one place.
struct TFileRole
{
    std::u16string_view Name;
    std::string_view Role;
};

// Rows are printed in this order. The help text also says "three text files" in words, so adding
// or removing a row means changing that sentence too.
constexpr std::array DataFiles{
    TFileRole{CommandListFileName, "the commands offered in every answer box, one per line"},
    TFileRole{HelpFileName, "the help text shown when no check report is shown"},
    TFileRole{InstructionsFileName, "the instructions for the student"},
};

std::string Utf8(std::u16string_view text)
{
    // The length is passed along because a view need not end in a null character.
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

std::string HelpText()
{
    std::string text = "Usage: tyvorel [--help | --version]\n"
                       "\n"
                       "A drill in converting values between data types, its window in Czech: each of\n"
                       "22 rows names a type to convert from and one to convert to, and the student\n"
                       "picks the command that performs the conversion. The check grades the test.\n"
                       "\n"
                       "The drill reads three text files from its current directory:\n";
    // The longest name has to be known before the first row is written.
    std::size_t nameWidth = 0;
    for (const TFileRole &file : DataFiles)
        nameWidth = std::max(nameWidth, file.Name.size());
    for (const TFileRole &file : DataFiles) {
        const std::string name = Utf8(file.Name);
        // The longest name gets two blanks after it; with a longest of 12, a name of 8 gets 6.
        // Counted on the UTF-16 name, because a non-ASCII letter takes several bytes in UTF-8 and
        // would shift the column.
        text += "  " + name + std::string(nameWidth + 2 - file.Name.size(), ' ');
        text += file.Role;
        text += '\n';
    }
    text += "Typed as a command, tyvorel starts the drill in the folder where they were\n"
            "installed when the current directory holds none of them. The manual page\n"
            "tyvorel(1) tells their encodings and where the package keeps them.\n"
            "\n"
            "Options:\n"
            "  --help     print this text and exit\n"
            "  --version  print the version and exit\n"
            "Any other argument is ignored.\n";
    return text;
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

} // namespace

std::optional<std::string> InformationRequested(int argc, const char *const argv[])
{
    for (int index = 1; index < argc; ++index) {
        // As a string_view the argument is compared by its characters, not by its address.
        const std::string_view argument = argv[index];
        if (argument == "--help")
            return HelpText();
        if (argument == "--version")
            return VersionText();
    }
    return std::nullopt;
}
