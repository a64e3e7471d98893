// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileCheck.h"
#include "TextFile.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include <QtTest>

#include <algorithm>

// What --check says of typing a command holds in the window: each command list is loaded into
// the real form, every command of the key is typed into the row that asks for it as a student
// reads it, and the check's grade is the one the file check foretold. Picking an item from the
// list is right for every line of the key, and wrong for an item beyond it.
class TestCheckAgrees : public QObject
{
    Q_OBJECT

private slots:
    void typingGradesAsForetold_data();
    void typingGradesAsForetold();
};

namespace {

// The problems that say typing the command as it reads does not choose its own line.
bool ForetellsTypedWrong(FileProblemKind kind)
{
    switch (kind) {
    case FileProblemKind::LeadingBlanks:
    case FileProblemKind::HiddenCharacter:
    case FileProblemKind::RepeatedLine:
    case FileProblemKind::CaseVariant:
    case FileProblemKind::CompletesToOther:
    case FileProblemKind::UntypedCharacter:
        return true;
    default:
        return false;
    }
}

// What a student types for what the box shows: the command without the blanks around it and
// without the characters that are not seen, the keyboard's keys for those it lacks.
QString TypedAsItReads(const QString &line)
{
    QString typed;
    for (const char32_t character : line.trimmed().toUcs4()) {
        switch (QChar::category(character)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            continue;
        case QChar::Separator_Space:
            if (character != U' ')
                continue;
            break;
        default:
            break;
        }
        switch (character) {
        case U'\u2018':
        case U'\u2019':
            typed += u'\'';
            break;
        case U'\u2013':
            typed += u'-';
            break;
        case U'\u043E': // Cyrillic, as a student reads it: Latin
            typed += u'o';
            break;
        default:
            typed += QString::fromUcs4(&character, 1);
        }
    }
    return typed;
}

// Twenty-two commands, a line each, with some lines replaced; extra lines come after them.
QString CommandList(const QList<std::pair<int, QString>> &replaced, const QStringList &extra = {})
{
    QStringList lines;
    for (int line = 1; line <= RowCount; ++line)
        lines.append(QStringLiteral("Command%1").arg(line));
    for (const auto &[line, text] : replaced)
        lines[line - 1] = text;
    return (lines + extra).join(u'\n') + u'\n';
}

int RowShowingPair(const TForm1 &form, int pair)
{
    const auto &assignment = form.Drill().Assignment;
    return int(std::find(assignment.begin(), assignment.end(), pair) - assignment.begin()) + 1;
}

} // namespace

void TestCheckAgrees::typingGradesAsForetold_data()
{
    QTest::addColumn<QString>("list");

    QTest::addRow("a leading blank and letter case")
        << CommandList({{2, QStringLiteral(" ROUND(X)")}, {10, QStringLiteral("Round(X)")}});
    QTest::addRow("a zero-width space in one of two equal lines")
        << CommandList({{3, QStringLiteral("Round(X)")}, {9, QStringLiteral("Round(\u200BX)")}});
    QTest::addRow("a tab and a comment after the command") << CommandList({{4, QStringLiteral("Round(X)\t{…}")}});
    QTest::addRow("trailing blanks and a trailing zero-width space")
        << CommandList({{5, QStringLiteral("Trunc(X)  ")}, {6, QStringLiteral("Int(X)\u200B")}});
    QTest::addRow("a trailing blank behind a later twin")
        << CommandList({{5, QStringLiteral("Round(X) ")}, {9, QStringLiteral("Round(X)")}});
    QTest::addRow("a line that an earlier one begins with")
        << CommandList({{1, QStringLiteral("Round(X)")}, {3, QStringLiteral("Round")}, {10, QStringLiteral("Round")}});
    QTest::addRow("letter case, later line")
        << CommandList({{1, QStringLiteral("X := I")}, {22, QStringLiteral("x := i")}});
    QTest::addRow("typographic quotes, a dash, a Cyrillic letter")
        << CommandList({{7, QStringLiteral("Format(‘%m’, [C])")},
                        {8, QStringLiteral("X := Y – 1")},
                        {11, QStringLiteral("R\u043Eund(X)")}});
    QTest::addRow("a decomposed letter, and its twin") << CommandList({{12, QStringLiteral("Val(S, X, Ko\u0301d)")},
                                                                       {13, QStringLiteral("Str(K\u00F3d)")},
                                                                       {14, QStringLiteral("Str(Ko\u0301d)")}});
    QTest::addRow("a command of the key again beyond it")
        << CommandList({}, {QStringLiteral("Command5"), QStringLiteral("COMMAND6")});
    QTest::addRow("a long command that an answer box holds") << CommandList({{15, QString(MaxCommandLength, u'x')}});
}

void TestCheckAgrees::typingGradesAsForetold()
{
    QFETCH(QString, list);

    WindowFixture fixture;
    {
        QFile file(fixture.data.PathOf(CommandListFileName));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray bytes = "\xEF\xBB\xBF" + list.toUtf8();
        QCOMPARE(file.write(bytes), bytes.size());
    }
    const TFileCheck check = CheckDataFile(ToQString(CommandListFileName), RowCount);
    QVERIFY(check.Readable);
    QVERIFY(fixture.BuildActive());
    TForm1 &form = *fixture.form;
    QVERIFY(fixture.boxes.seen.isEmpty());

    // Typed, each into the row that shows its pair; a command some pages long is only picked.
    const auto typedByHand = [&](int pair) { return check.Lines[pair].size() <= 1000; };
    for (int pair = 0; pair < RowCount; ++pair) {
        if (!typedByHand(pair))
            continue;
        TAnswerBox *box = form.ComboBox(RowShowingPair(form, pair));
        box->setFocus();
        box->lineEdit()->selectAll();
        // A key for each character, as a keyboard layout with the letter sends it.
        const QString typed = TypedAsItReads(check.Lines[pair]);
        for (qsizetype at = 0; at < typed.size(); ++at) {
            const qsizetype length = typed[at].isHighSurrogate() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, box->lineEdit(), Qt::Key_unknown, typed.sliced(at, length),
                                Qt::NoModifier);
            at += length - 1;
        }
    }
    form.Button2->click();
    for (int pair = 0; pair < RowCount; ++pair) {
        if (!typedByHand(pair))
            continue;
        QStringList said;
        bool foretoldWrong = false;
        for (const TFileProblem &problem : check.Problems)
            if (problem.Line == pair + 1) {
                said += QString::number(int(problem.Kind));
                foretoldWrong = foretoldWrong || ForetellsTypedWrong(problem.Kind);
            }
        const bool gradedRight = form.GetAnswerIndex(RowShowingPair(form, pair)) == pair;
        QVERIFY2(
            gradedRight != foretoldWrong,
            qPrintable(QStringLiteral("line %1, typed \"%2\": graded %3, the check said [%4]")
                           .arg(pair + 1)
                           .arg(TypedAsItReads(check.Lines[pair]).left(40),
                                gradedRight ? QStringLiteral("right") : QStringLiteral("wrong"), said.join(u", "))));
    }

    // Picked from the list: right for every line of the key.
    form.Button1->click();
    for (int pair = 0; pair < RowCount; ++pair)
        form.ComboBox(RowShowingPair(form, pair))->setCurrentIndex(pair);
    form.Button2->click();
    for (int pair = 0; pair < RowCount; ++pair)
        QVERIFY2(form.GetAnswerIndex(RowShowingPair(form, pair)) == pair, qPrintable(QString::number(pair + 1)));

    // An item beyond the key that the check named is wrong for the pair it reads as.
    for (const TFileProblem &problem : check.Problems) {
        if (problem.Kind != FileProblemKind::RepeatedBeyondKey)
            continue;
        form.Button1->click();
        const int row = RowShowingPair(form, problem.OtherLine - 1);
        form.ComboBox(row)->setCurrentIndex(problem.Line - 1);
        form.Button2->click();
        QVERIFY(form.GetAnswerIndex(row) != problem.OtherLine - 1);
    }
}

WINDOW_TEST_MAIN(TestCheckAgrees)
#include "tst_checkagrees.moc"
