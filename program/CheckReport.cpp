// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckReport.h"

#include "AnsiCodePage.h"
#include "ConversionCatalogue.h"
#include "DataFileNames.h"
#include "ErrorBox.h"
#include "FileCheck.h"
#include "QtText.h"

#include <QStringView>

#include <array>
#include <string_view>

namespace {

class TReportWriter
{
public:
    explicit TReportWriter(TLanguage language) : m_language(language) {}

    // The English or the Czech text, both UTF-8 literals.
    QString Say(const char *english, const char *czech) const
    {
        return QString::fromUtf8(m_language == TLanguage::Czech ? czech : english);
    }

    QString EncodingName(TextEncoding encoding) const
    {
        switch (encoding) {
        case TextEncoding::Utf8WithMark:
            return Say("UTF-8 with a byte-order mark", "UTF-8 se značkou BOM");
        case TextEncoding::Utf16LittleEndian:
            return Say("UTF-16 little-endian with a byte-order mark", "UTF-16 little-endian se značkou BOM");
        case TextEncoding::Utf16BigEndian:
            return Say("UTF-16 big-endian with a byte-order mark", "UTF-16 big-endian se značkou BOM");
        case TextEncoding::Utf8WithoutMark:
            return Say("UTF-8 without a byte-order mark", "UTF-8 bez značky BOM");
        case TextEncoding::AnsiCodePage:
            break;
        }
        return AnsiCodePageName();
    }

    static QString PairName(int index)
    {
        const TConversionPair &pair = ConversionPairs[std::size_t(index)];
        return ToQString(pair.InputType) + QStringLiteral(" → ") + ToQString(pair.OutputType);
    }

    static QString CodePointName(char32_t character)
    {
        return QStringLiteral("U+%1").arg(uint(character), 4, 16, QLatin1Char('0')).toUpper();
    }

    QString LineNumber(int line) const { return Say("line %1", "řádek %1").arg(line); }

    QString Describe(const TFileCheck &check, const TFileProblem &problem) const
    {
        const QString where =
            check.Path + (problem.Line > 0 ? QStringLiteral(", ") + LineNumber(problem.Line) : QString());
        switch (problem.Kind) {
        case FileProblemKind::Unreadable:
            // As the error box ends it: where the system gave no reason, the text already ends
            // with the period after the path.
            return ErrorBoxText(problem.Detail).trimmed();
        case FileProblemKind::TooFewLines:
            return where + QStringLiteral(": ") +
                   Say("only %1 lines; the answer key needs %2, one command for each pair",
                       "jen %1 řádků; klíč odpovědí jich potřebuje %2, pro každou dvojici jeden příkaz")
                       .arg(check.Lines.size())
                       .arg(RowCount);
        case FileProblemKind::BlankLine:
            return where + QStringLiteral(": ") +
                   Say("blank, yet the answer key takes it for the command of \"%1\"",
                       "prázdný, a přece jej klíč odpovědí bere za příkaz pro „%1“")
                       .arg(PairName(problem.Line - 1));
        case FileProblemKind::RepeatedLine:
            return where + QStringLiteral(": ") +
                   Say("the same command as line %1, so two pairs would have one answer",
                       "stejný příkaz jako na řádku %1, dvě dvojice by tak měly jednu odpověď")
                       .arg(problem.OtherLine);
        case FileProblemKind::CaseVariant:
            return where + QStringLiteral(": ") +
                   Say("the same command as line %1 but for letter case; the answer boxes do not tell "
                       "letter case apart, so typing it selects line %1 and the answer is graded wrong",
                       "stejný příkaz jako na řádku %1, liší se jen velikostí písmen; pole odpovědi velikost "
                       "písmen nerozlišují, napsaný příkaz proto vybere řádek %1 a odpověď bude hodnocena "
                       "jako chybná")
                       .arg(problem.OtherLine);
        case FileProblemKind::CompletesToEarlier:
            return where + QStringLiteral(": ") +
                   Say("line %1 begins with this command, and typing completes to the first line that "
                       "begins with the letters typed, so typing it selects line %1 and the answer is graded "
                       "wrong (unless the student deletes the completed rest)",
                       "řádek %1 začíná tímto příkazem a psaní doplňuje text na první řádek, který začíná "
                       "napsanými písmeny; napsaný příkaz proto vybere řádek %1 a odpověď bude hodnocena jako "
                       "chybná (pokud student doplněný zbytek nesmaže)")
                       .arg(problem.OtherLine);
        case FileProblemKind::LeadingBlanks:
            return where + QStringLiteral(": ") +
                   Say("blanks before the command; a student who types the command as it reads does not "
                       "select this line, and the answer is graded wrong",
                       "mezery před příkazem; student, který příkaz napíše, jak se čte, tento řádek nevybere "
                       "a odpověď bude hodnocena jako chybná");
        case FileProblemKind::TrailingBlanks:
            return where + QStringLiteral(": ") + Say("blanks after the command; ", "mezery za příkazem; ") +
                   SelectedOnlyByCompletion() + Say("remove them", "mezery odstraňte");
        case FileProblemKind::HiddenCharacter:
            return where + QStringLiteral(": ") + HiddenCharacter(problem) +
                   Say("; a student who types the command does not select this line, and the answer is "
                       "graded wrong",
                       "; student, který příkaz napíše, tento řádek nevybere a odpověď bude hodnocena jako "
                       "chybná");
        case FileProblemKind::TrailingHidden:
            return where + QStringLiteral(": ") + HiddenCharacter(problem) + QStringLiteral("; ") +
                   SelectedOnlyByCompletion() + Say("remove it", "znak odstraňte");
        case FileProblemKind::Nul:
            return where + QStringLiteral(": ") +
                   Say("a NUL character; the drill ignores it and everything after it",
                       "znak NUL; program jej i vše za ním vynechá");
        case FileProblemKind::InvalidSequence:
            return where + QStringLiteral(": ") +
                   Say("bytes not valid in %1, shown as \"\uFFFD\"", "bajty neplatné v %1 se zobrazí jako „\uFFFD“")
                       .arg(EncodingName(check.Encoding));
        case FileProblemKind::AnsiCodePageLetters:
            return where + QStringLiteral(": ") +
                   Say("no byte-order mark and not valid UTF-8, so read as %1; this is the first line "
                       "with letters beyond ASCII, check that they read right: \"%2\"",
                       "bez značky BOM a ne v platném UTF-8, proto čten jako %1; toto je první řádek "
                       "s písmeny mimo ASCII, zkontrolujte, že se čtou správně: „%2“")
                       .arg(AnsiCodePageName(), check.Lines.value(problem.Line - 1));
        }
        return where;
    }

private:
    QString HiddenCharacter(const TFileProblem &problem) const
    {
        const QString where = problem.Kind == FileProblemKind::TrailingHidden
                                  ? Say("after the command at position %1", "za příkazem na pozici %1")
                                  : Say("at position %1", "na pozici %1");
        return Say("an invisible or special character, %1, %2 (a zero-width, format or control character, "
                   "or a space other than the space bar's)",
                   "neviditelný nebo zvláštní znak %1 %2 (znak nulové šířky, formátovací či řídicí znak nebo "
                   "jiná mezera než z mezerníku)")
            .arg(CodePointName(problem.Character), where.arg(problem.Column));
    }

    // Typing completes the command to the first line that begins with it, so a line that has
    // only blanks or unseen characters after the command is still chosen, unless an earlier
    // line begins the same way (reported on its own).
    QString SelectedOnlyByCompletion() const
    {
        return Say("typing the command selects this line only because the answer box completes it to "
                   "the whole line; ",
                   "napsaný příkaz tento řádek vybere jen proto, že jej pole odpovědi doplní na celý "
                   "řádek; ");
    }

    TLanguage m_language;
};

} // namespace

QString DescribeProblem(const TFileCheck &check, const TFileProblem &problem, TLanguage language)
{
    return TReportWriter(language).Describe(check, problem);
}

TCommandLineAnswer CheckDataFiles(const QString &folderShown, TLanguage language)
{
    const TReportWriter say(language);
    struct TFileToCheck
    {
        std::u16string_view Name;
        int KeyLines;
    };
    const std::array files{TFileToCheck{CommandListFileName, RowCount}, TFileToCheck{HelpFileName, 0},
                           TFileToCheck{InstructionsFileName, 0}};

    QString report =
        say.Say("Checking the drill's files in %1", "Kontrola souborů programu ve složce %1").arg(folderShown) +
        QStringLiteral("\n");
    QStringList problems;
    for (const TFileToCheck &file : files) {
        const TFileCheck check = CheckDataFile(ToQString(file.Name), file.KeyLines);
        report += QStringLiteral("\n") + check.Path + QStringLiteral("\n");
        for (const TFileProblem &problem : check.Problems)
            problems += say.Describe(check, problem);
        if (!check.Readable) {
            report += say.Say("  cannot be read, see below\n", "  nelze přečíst, viz níže\n");
            continue;
        }
        report += say.Say("  encoding: %1; lines: %2\n", "  kódování: %1; řádků: %2\n")
                      .arg(say.EncodingName(check.Encoding))
                      .arg(check.Lines.size());
        if (file.KeyLines == 0)
            continue;
        report += say.Say("  answer key, as the drill uses it:\n", "  klíč odpovědí, jak jej program použije:\n");
        for (int index = 0; index < file.KeyLines; ++index) {
            QString command = index < check.Lines.size() ? check.Lines[index] : say.Say("(missing)", "(chybí)");
            if (command.trimmed().isEmpty())
                command = say.Say("(blank)", "(prázdný)");
            report += QStringLiteral("  %1. %2: %3\n").arg(index + 1, 2).arg(TReportWriter::PairName(index), command);
        }
        report += say.Say("  offered beyond line %1:", "  nabízeno navíc za řádkem %1:").arg(file.KeyLines);
        if (check.Lines.size() <= file.KeyLines)
            report += say.Say(" none", " nic");
        report += u'\n';
        for (qsizetype index = file.KeyLines; index < check.Lines.size(); ++index)
            report += QStringLiteral("  %1. %2\n").arg(index + 1, 2).arg(check.Lines[index]);
    }

    report += u'\n';
    if (problems.isEmpty()) {
        report += say.Say("No problems found.\n", "Žádné problémy nenalezeny.\n");
    } else {
        report += say.Say("Problems found: %1\n", "Nalezené problémy: %1\n").arg(problems.size());
        for (const QString &problem : problems)
            report += QStringLiteral("  ") + problem + u'\n';
    }
    return {report.toStdString(), !problems.isEmpty()};
}
