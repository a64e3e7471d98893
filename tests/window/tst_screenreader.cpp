// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpokenNotice.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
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
    QTest::addRow("answer changed after the check: no grade, colour until the next check") << Step::ChangedAfterCheck;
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

    const bool coloured = step == Step::Checked || step == Step::ChangedAfterCheck;
    for (int row = 1; row <= RowCount; ++row) {
        TAnswerBox *box = form.ComboBox(row);
        QString label = QStringLiteral("Řádek %1: %2, příkaz konverze").arg(QString::number(row), PairOf(form, row));
        // A changed answer is no longer the one graded; rows 1 and 2 changed.
        const bool graded = step == Step::Checked || (step == Step::ChangedAfterCheck && row > 2);
        if (graded)
            label += AnsweredRight(row) ? QStringLiteral(", správně") : QStringLiteral(", chybně");
        // The colour says to the eye what the words say, and keeps the check's grade until the next.
        const TColor colour = !coloured ? clPrompt : AnsweredRight(row) ? clRight : clWrong;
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
    QTest::addColumn<QString>("spokenOnceRow22Changes");

    // Each band, at its edges; the second check turns row 22 right where it was wrong, and wrong
    // where it was right.
    const auto said = [](int percent, const char *verdict) {
        return QStringLiteral("Vaše volba vykazuje %1% shodu se správnými odpověďmi. %2 výsledky.")
            .arg(QString::number(percent), QString::fromUtf8(verdict));
    };
    QTest::addRow("none right") << 0 << said(0, "Nevyhovující") << said(4, "Nevyhovující");
    QTest::addRow("15 right") << 15 << said(68, "Nevyhovující") << said(72, "Velmi špatné");
    QTest::addRow("16 right") << 16 << said(72, "Velmi špatné") << said(77, "Velmi špatné");
    QTest::addRow("18 right") << 18 << said(81, "Ještě slabé") << said(86, "Ještě slabé");
    QTest::addRow("21 right") << 21 << said(95, "Vyhovující") << said(100, "Vyhovující");
    QTest::addRow("all right") << 22 << said(100, "Vyhovující") << said(95, "Vyhovující");
}

namespace {

// What the notice told a screen reader: the name it had as each event about it went out.
struct NoticeEvents
{
    static inline const QObject *notice = nullptr;
    static inline QList<QPair<QAccessible::Event, QString>> seen;

    static void Record(QAccessibleEvent *event)
    {
        if (event->object() == notice)
            seen.append({event->type(), event->accessibleInterface()->text(QAccessible::Name)});
    }

    // Qt hands events to the handler only while a screen reader is said to be there.
    explicit NoticeEvents(const QObject *watched)
        : previous(QAccessible::installUpdateHandler(&Record)),
          wasActive(QAccessible::isActive())
    {
        notice = watched;
        seen.clear();
        SetActive(true);
    }
    ~NoticeEvents()
    {
        SetActive(wasActive);
        QAccessible::installUpdateHandler(previous);
        notice = nullptr;
    }
    static void SetActive(bool active)
    {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(active);
    }
    NoticeEvents(const NoticeEvents &) = delete;
    NoticeEvents &operator=(const NoticeEvents &) = delete;

    // What was shown since the last call; any other event about the notice is a fault too.
    static QList<QPair<QAccessible::Event, QString>> Take() { return std::exchange(seen, {}); }

    QAccessible::UpdateHandler previous;
    bool wasActive;
};

using Shown = QList<QPair<QAccessible::Event, QString>>;

} // namespace

void TestScreenReader::checkResultSpoken()
{
    QFETCH(int, rightAnswers);
    QFETCH(QString, spoken);
    QFETCH(QString, spokenOnceRow22Changes);
    if (!QGuiApplicationPrivate::platformIntegration()->accessibility())
        QSKIP("the platform has no accessibility to turn on, so Qt hands out no events");

    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    for (int row = 1; row <= rightAnswers; ++row)
        form.ComboBox(row)->setCurrentIndex(form.Drill().Assignment[row - 1]);
    QAccessibleInterface *notice = QAccessible::queryAccessibleInterface(form.CheckResult);
    QVERIFY(notice);
    QCOMPARE(notice->role(), QAccessible::Notification);
    const NoticeEvents events(form.CheckResult);

    // The focus stays in a box: the result is said all the same.
    form.ComboBox(1)->setFocus();
    form.Button2->click();
    QCOMPARE(MemoLines(form.Memo1).constLast(), spoken);
    QCOMPARE(NoticeEvents::Take(), Shown({{QAccessible::ObjectShow, spoken}}));

    const int right22 = form.Drill().Assignment[21];
    form.ComboBox(22)->setCurrentIndex(rightAnswers == RowCount ? (right22 + 1) % RowCount : right22);
    form.Button2->click();
    QCOMPARE(NoticeEvents::Take(), Shown({{QAccessible::ObjectShow, spokenOnceRow22Changes}}));

    // Pressed again with nothing changed: the pupil hears that the check was made.
    form.Button2->click();
    QCOMPARE(NoticeEvents::Take(), Shown({{QAccessible::ObjectShow, spokenOnceRow22Changes}}));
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
