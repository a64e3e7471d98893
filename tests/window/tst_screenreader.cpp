// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpokenNotice.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include <QAccessible>
#include <QtTest>

// What a screen reader finds in the window as a test goes on: each answer box's pair and,
// after a check, whether it is right; the result of a check, as a notification of the window.
// That Orca speaks them is tests/desktop/screenreader.sh.
class TestScreenReader : public QObject
{
    Q_OBJECT

private slots:
    void answerBoxesSay_data();
    void answerBoxesSay();
    void checkResultSpoken_data();
    void checkResultSpoken();
    void typeFieldsWhole_data();
    void typeFieldsWhole();
};

namespace {

enum class Step { Dealt, Checked, ChangedAfterCheck, NewTest };

QString PairOf(const TForm1 &form, int row)
{
    const TConversionPair &pair = ConversionPairs[form.Drill().Assignment[row - 1]];
    return ToQString(pair.InputType) + QStringLiteral(" → ") + ToQString(pair.OutputType);
}

// Rows 1, 4, 7, ... answered right, the others left unanswered.
bool AnsweredRight(int row)
{
    return row % 3 == 1;
}

void AnswerRightEveryThirdRow(TForm1 &form)
{
    for (int row = 1; row <= RowCount; row += 3)
        form.ComboBox(row)->setCurrentIndex(form.Drill().Assignment[row - 1]);
}

} // namespace

Q_DECLARE_METATYPE(Step)

void TestScreenReader::answerBoxesSay_data()
{
    QTest::addColumn<Step>("step");

    QTest::addRow("dealt: the pair only") << Step::Dealt;
    QTest::addRow("checked: the pair and right or wrong") << Step::Checked;
    QTest::addRow("answer changed after the check: as its colour, until the next check") << Step::ChangedAfterCheck;
    QTest::addRow("new test: the new pair only") << Step::NewTest;
}

void TestScreenReader::answerBoxesSay()
{
    QFETCH(Step, step);

    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    if (step != Step::Dealt) {
        AnswerRightEveryThirdRow(form);
        form.Button2->click();
    }
    if (step == Step::ChangedAfterCheck) {
        form.ComboBox(1)->setCurrentIndex((form.Drill().Assignment[0] + 1) % RowCount);
        form.ComboBox(2)->setCurrentIndex(form.Drill().Assignment[1]);
    }
    const auto checked = form.Drill().Assignment;
    if (step == Step::NewTest) {
        fixture.random = RandomSource(+[]() -> std::uint64_t { return 4242; });
        form.Button1->click();
        QVERIFY(form.Drill().Assignment != checked);
    }

    const bool graded = step == Step::Checked || step == Step::ChangedAfterCheck;
    for (int row = 1; row <= RowCount; ++row) {
        TAnswerBox *box = form.ComboBox(row);
        QString label = QStringLiteral("Řádek %1: %2, příkaz konverze").arg(QString::number(row), PairOf(form, row));
        if (graded)
            label += AnsweredRight(row) ? QStringLiteral(", správně") : QStringLiteral(", chybně");
        // The colour says the same to the eye.
        const TColor colour = !graded ? clPrompt : AnsweredRight(row) ? clRight : clWrong;
        QCOMPARE(box->palette().color(QPalette::Base), ToQColor(colour));

        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
        QCOMPARE(accessible->text(QAccessible::Description), label + QStringLiteral(". Zadejte jednu z voleb"));
        QCOMPARE(QAccessible::queryAccessibleInterface(box->lineEdit())->text(QAccessible::Name), label);
#ifdef Q_OS_WIN
        QCOMPARE(accessible->text(QAccessible::Name), label);
#endif
    }
}

void TestScreenReader::checkResultSpoken_data()
{
    QTest::addColumn<int>("rightAnswers");
    QTest::addColumn<QString>("spoken");

    // Each band, at its edges.
    QTest::addRow("none right") << 0 << "Vaše volba vykazuje 0% shodu se správnými odpověďmi. Nevyhovující výsledky.";
    QTest::addRow("15 right") << 15 << "Vaše volba vykazuje 68% shodu se správnými odpověďmi. Nevyhovující výsledky.";
    QTest::addRow("16 right") << 16 << "Vaše volba vykazuje 72% shodu se správnými odpověďmi. Velmi špatné výsledky.";
    QTest::addRow("18 right") << 18 << "Vaše volba vykazuje 81% shodu se správnými odpověďmi. Ještě slabé výsledky.";
    QTest::addRow("21 right") << 21 << "Vaše volba vykazuje 95% shodu se správnými odpověďmi. Vyhovující výsledky.";
    QTest::addRow("all right") << 22 << "Vaše volba vykazuje 100% shodu se správnými odpověďmi. Vyhovující výsledky.";
}

void TestScreenReader::checkResultSpoken()
{
    QFETCH(int, rightAnswers);
    QFETCH(QString, spoken);

    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    for (int row = 1; row <= rightAnswers; ++row)
        form.ComboBox(row)->setCurrentIndex(form.Drill().Assignment[row - 1]);

    // The focus stays in a box: the result is there all the same.
    form.ComboBox(1)->setFocus();
    form.Button2->click();
    QCOMPARE(MemoLines(form.Memo1).constLast(), spoken);
    QAccessibleInterface *notice = QAccessible::queryAccessibleInterface(form.CheckResult);
    QVERIFY(notice);
    QCOMPARE(notice->role(), QAccessible::Notification);
    QCOMPARE(notice->text(QAccessible::Name), spoken);
    QCOMPARE(notice->parent(), QAccessible::queryAccessibleInterface(&form));
    QVERIFY(notice->state().invisible == false);

    // A later check with another result says the new one.
    form.ComboBox(22)->setCurrentIndex(form.Drill().Assignment[21] == 0 ? 1 : 0);
    form.Button2->click();
    QCOMPARE(notice->text(QAccessible::Name), MemoLines(form.Memo1).constLast());
    QVERIFY(notice->text(QAccessible::Name).startsWith(QStringLiteral("Vaše volba vykazuje ")));
}

void TestScreenReader::typeFieldsWhole_data()
{
    QTest::addColumn<int>("edit");

    for (int row : {1, 11, 22}) {
        QTest::addRow("row %d input", row) << 2 + row;
        QTest::addRow("row %d output", row) << 24 + row;
    }
}

void TestScreenReader::typeFieldsWhole()
{
    QFETCH(int, edit);

    // Orca reads a type field without its last letter ("datum a ča"). Its text, count and line
    // offsets are whole, as tested here; what cuts it is the run of text attributes Qt reports
    // for a line edit, one of no characters, which Orca takes as the text's end.
    WindowFixture fixture;
    fixture.Build();
    const TForm1 &form = *fixture.form;
    const int row = edit <= 2 + RowCount ? edit - 2 : edit - 24;
    const TConversionPair &pair = ConversionPairs[form.Drill().Assignment[row - 1]];
    const QString shown = ToQString(edit <= 2 + RowCount ? pair.InputType : pair.OutputType);

    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(form.Edit(edit))->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), shown.size());
    QCOMPARE(text->text(0, text->characterCount()), shown);
    for (int offset : {0, int(shown.size()) - 1}) {
        int start = -1;
        int end = -1;
        QCOMPARE(text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end), shown);
        QCOMPARE(start, 0);
        QCOMPARE(end, shown.size());
    }
}

WINDOW_TEST_MAIN(TestScreenReader)

#include "tst_screenreader.moc"
