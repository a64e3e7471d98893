// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckReport.h"

#include "AnsiCodePage.h"
#include "ConversionCatalogue.h"
#include "DataFileNames.h"
#include "FileCheck.h"
#include "Messages.h"
#include "QtText.h"

#include <QStringView>

#include <array>
#include <string_view>

namespace {

// Words the findings of CheckDataFile as the text of a report. CheckDataFiles goes through the
// files in a fixed order and writes a section for each into one string, while the problems gather
// in a list of their own that is appended after the last section. Whether that list is empty also
// decides the flag returned with the text. The writer keeps no state: it holds the wording and its
// translation context, so DescribeProblem can make one for a single call and word a problem as the
// report does.
class TReportWriter
{
    // Gives the class its tr. CheckDataFiles calls it as TReportWriter::tr, without an object, so
    // the whole report is translated in one context.
    TYVOREL_TR_FUNCTIONS(CheckReport)

public:
    QString EncodingName(TextEncoding encoding) const
    {
        // There is no default, so a compiler that warns of unhandled enumerators can point here
        // when an encoding is added. The ANSI code page leaves the switch because its name is
        // asked for at run time.
        switch (encoding) {
        case TextEncoding::Utf8WithMark:
            return tr("UTF-8 with a byte-order mark");
        case TextEncoding::Utf16LittleEndian:
            return tr("UTF-16 little-endian with a byte-order mark");
        case TextEncoding::Utf16BigEndian:
            return tr("UTF-16 big-endian with a byte-order mark");
        case TextEncoding::Utf8WithoutMark:
            return tr("UTF-8 without a byte-order mark");
        case TextEncoding::AnsiCodePage:
            break;
        }
        return AnsiCodePageName();
    }

    static QString PairName(int index)
    {
        // The index counts from 0 and is not checked here; callers keep it within the table.
        const TConversionPair &pair = ConversionPairs[std::size_t(index)];
        return ToQString(pair.InputType) + QStringLiteral(" → ") + ToQString(pair.OutputType);
    }

    static QString CodePointName(char32_t character)
    {
        // At least four hexadecimal digits, padded with zeros: 0x9 gives U+0009, 0x1F600 gives
        // U+1F600. arg writes the digits in lower case, hence toUpper.
        return QStringLiteral("U+%1").arg(uint(character), 4, 16, QLatin1Char('0')).toUpper();
    }

    QString LineNumber(int line) const { return tr("line %1").arg(line); }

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
                   tr("only %1 lines; the answer key needs %2, one command for each pair")
                       .arg(check.Lines.size())
                       .arg(RowCount);
        case FileProblemKind::BlankLine:
            return where + QStringLiteral(": ") +
                   tr("blank, yet the answer key takes it for the command of \"%1\"").arg(PairName(problem.Line - 1));
        case FileProblemKind::RepeatedLine:
            return where + QStringLiteral(": ") +
                   tr("the same command as line %1, so two pairs would have one answer").arg(problem.OtherLine);
        case FileProblemKind::CaseVariant:
            // A single arg fills both places, since it replaces every occurrence of the
            // lowest-numbered marker.
            return where + QStringLiteral(": ") +
                   tr("the same command as line %1 but for letter case; the answer boxes do not tell "
                      "letter case apart, so typing it selects line %1 and the answer is graded wrong")
                       .arg(problem.OtherLine);
        case FileProblemKind::CompletesToEarlier:
            return where + QStringLiteral(": ") +
                   tr("line %1 begins with this command, and typing completes to the first line that "
                      "begins with the letters typed, so typing it selects line %1 and the answer is graded "
                      "wrong (unless the student deletes the completed rest)")
                       .arg(problem.OtherLine);
        case FileProblemKind::LeadingBlanks:
            return where + QStringLiteral(": ") +
                   tr("blanks before the command; a student who types the command as it reads does not "
                      "select this line, and the answer is graded wrong");
        // The middle sentence ends with "; ", so the advice follows it without a separator of its
        // own.
        case FileProblemKind::TrailingBlanks:
            return where + QStringLiteral(": ") + tr("blanks after the command; ") + SelectedOnlyByCompletion() +
                   tr("remove them");
        case FileProblemKind::HiddenCharacter:
            return where + QStringLiteral(": ") + HiddenCharacter(problem) +
                   tr("; a student who types the command does not select this line, and the answer is "
                      "graded wrong");
        case FileProblemKind::TrailingHidden:
            return where + QStringLiteral(": ") + HiddenCharacter(problem) + QStringLiteral("; ") +
                   SelectedOnlyByCompletion() + tr("remove it");
        case FileProblemKind::Nul:
            return where + QStringLiteral(": ") + tr("a NUL character; the drill ignores it and everything after it");
        case FileProblemKind::InvalidSequence:
            return where + QStringLiteral(": ") +
                   tr("bytes not valid in %1, shown as \"\uFFFD\"").arg(EncodingName(check.Encoding));
        case FileProblemKind::AnsiCodePageLetters:
            // Both texts go in with one arg call, so a "%1" inside the quoted line is shown as
            // read and not filled in. value gives an empty string for a line out of range, where
            // an index would not be allowed.
            return where + QStringLiteral(": ") +
                   tr("no byte-order mark and not valid UTF-8, so read as %1; this is the first line "
                      "with letters beyond ASCII, check that they read right: \"%2\"")
                       .arg(AnsiCodePageName(), check.Lines.value(problem.Line - 1));
        }
        // Every case above returns, so only a value that none of them names gets here.
        return where;
    }

private:
    QString HiddenCharacter(const TFileProblem &problem) const
    {
        // The marker for the position stays open here and is filled with the column below, before
        // the phrase goes into the sentence: column 7 ends up as "at position 7".
        const QString where = problem.Kind == FileProblemKind::TrailingHidden ? tr("after the command at position %1")
                                                                              : tr("at position %1");
        return tr("an invisible or special character, %1, %2 (a zero-width, format or control character, "
                  "or a space other than the space bar's)")
            .arg(CodePointName(problem.Character), where.arg(problem.Column));
    }

    // Typing completes the command to the first line that begins with it, so a line that has
    // only blanks or unseen characters after the command is still chosen, unless an earlier
    // line begins the same way (reported on its own).
    QString SelectedOnlyByCompletion() const
    {
        return tr("typing the command selects this line only because the answer box completes it to "
                  "the whole line; ");
    }
};

} // namespace

QString DescribeProblem(const TFileCheck &check, const TFileProblem &problem)
{
    return TReportWriter().Describe(check, problem);
}

TCommandLineAnswer CheckDataFiles(const QString &folderShown)
{
    const TReportWriter say;
    struct TFileToCheck
    {
        std::u16string_view Name;
        // How many lines from the top are the answer key; 0 for a file that has none, which then
        // gets no key listing.
        int KeyLines;
    };
    // This order is also the order of the sections and of the problems in the report.
    const std::array files{TFileToCheck{CommandListFileName, RowCount}, TFileToCheck{HelpFileName, 0},
                           TFileToCheck{InstructionsFileName, 0}};

    QString report = TReportWriter::tr("Checking the drill's files in %1").arg(folderShown) + QStringLiteral("\n");
    QStringList problems;
    for (const TFileToCheck &file : files) {
        const TFileCheck check = CheckDataFile(ToQString(file.Name), file.KeyLines);
        report += QStringLiteral("\n") + check.Path + QStringLiteral("\n");
        // Collected before the test for readability, so that the reason an unreadable file gives
        // reaches the list that "see below" points to.
        for (const TFileProblem &problem : check.Problems)
            problems += say.Describe(check, problem);
        if (!check.Readable) {
            report += TReportWriter::tr("  cannot be read, see below\n");
            continue;
        }
        report += TReportWriter::tr("  encoding: %1; lines: %2\n")
                      .arg(say.EncodingName(check.Encoding))
                      .arg(check.Lines.size());
        if (file.KeyLines == 0)
            continue;
        report += TReportWriter::tr("  answer key, as the drill uses it:\n");
        for (int index = 0; index < file.KeyLines; ++index) {
            // A key that is too short still lists every pair: with 20 lines read and 22 needed,
            // rows 21 and 22 show "(missing)".
            QString command = index < check.Lines.size() ? check.Lines[index] : TReportWriter::tr("(missing)");
            // Trimming serves only the test; a command with blanks around it is printed as read.
            if (command.trimmed().isEmpty())
                command = TReportWriter::tr("(blank)");
            // The pair and the command are filled in together, so a "%2" or "%3" within a command
            // stays as it is. The width of 2 lines up rows 1 to 9 with the later ones.
            report += QStringLiteral("  %1. %2: %3\n").arg(index + 1, 2).arg(TReportWriter::PairName(index), command);
        }
        report += TReportWriter::tr("  offered beyond line %1:").arg(file.KeyLines);
        // With no line beyond the key, " none" ends the heading's line and the loop below does not
        // run.
        if (check.Lines.size() <= file.KeyLines)
            report += TReportWriter::tr(" none");
        report += u'\n';
        for (qsizetype index = file.KeyLines; index < check.Lines.size(); ++index)
            report += QStringLiteral("  %1. %2\n").arg(index + 1, 2).arg(check.Lines[index]);
    }

    report += u'\n';
    if (problems.isEmpty()) {
        report += TReportWriter::tr("No problems found.\n");
    } else {
        report += TReportWriter::tr("Problems found: %1\n").arg(problems.size());
        for (const QString &problem : problems)
            report += QStringLiteral("  ") + problem + u'\n';
    }
    // The flag is what AnswerInTerminal turns into the exit status.
    return {report.toStdString(), !problems.isEmpty()};
}
