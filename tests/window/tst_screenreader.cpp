// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpokenNotice.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtTest>

// What a screen reader finds in the window as a test goes on: each answer box named by its row
// and pair and, after a check, whether it is right; the way to the boxes, said once; the result
// of a check with its wrong rows, and a new test, as a notification of the window; a box
// entered with no selection announced.
// That Orca speaks them is tests/desktop/screenreader.sh.
class TestScreenReader : public QObject
{
    Q_OBJECT

private slots:
    void answerBoxesSay_data();
    void answerBoxesSay();
    void checkResultSpoken_data();
    void checkResultSpoken();
    void wrongRowsAnywhere();
    void newTestSpoken_data();
    void newTestSpoken();
    void checkSaidBeforeTheNewTest();
    void promptSelectedQuietly_data();
    void promptSelectedQuietly();
    void routeToAnswersSaid();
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

        // The name first, on every platform: Qt's own names an editable box on Linux by its text.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
        QCOMPARE(accessible->role(), QAccessible::ComboBox);
        QCOMPARE(accessible->text(QAccessible::Name), label);
        QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Zadejte jednu z voleb"));
        QCOMPARE(accessible->text(QAccessible::Value), box->currentText());
        QAccessibleInterface *edit = QAccessible::queryAccessibleInterface(box->lineEdit());
        QCOMPARE(edit->text(QAccessible::Name), label);
        // The text is read and edited in the line edit, the box's child and its focus.
        QCOMPARE(accessible->childCount(), 2);
        QCOMPARE(accessible->indexOfChild(edit), 1);
        QCOMPARE(accessible->focusChild()->object(), box->lineEdit());
        QCOMPARE(edit->parent()->object(), box);
    }
}

void TestScreenReader::checkResultSpoken_data()
{
    QTest::addColumn<int>("rightAnswers");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<QString>("spokenOnceRow22Changes");

    // Each band, at its edges; the second check turns row 22 right where it was wrong, and wrong
    // where it was right. The wrong rows follow the report's last line.
    const auto said = [](int percent, const char *verdict, const char *wrong) {
        QString text = QStringLiteral("Vaše volba vykazuje %1% shodu se správnými odpověďmi. %2 výsledky.")
                           .arg(QString::number(percent), QString::fromUtf8(verdict));
        if (*wrong)
            text += QLatin1Char(' ') + QString::fromUtf8(wrong);
        return text;
    };
    QTest::addRow("none right") << 0 << said(0, "Nevyhovující", "Chybně: všechny řádky.")
                                << said(4, "Nevyhovující",
                                        "Chybně: řádky 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, "
                                        "18, 19, 20, 21.");
    QTest::addRow("15 right") << 15 << said(68, "Nevyhovující", "Chybně: řádky 16, 17, 18, 19, 20, 21, 22.")
                              << said(72, "Velmi špatné", "Chybně: řádky 16, 17, 18, 19, 20, 21.");
    QTest::addRow("16 right") << 16 << said(72, "Velmi špatné", "Chybně: řádky 17, 18, 19, 20, 21, 22.")
                              << said(77, "Velmi špatné", "Chybně: řádky 17, 18, 19, 20, 21.");
    QTest::addRow("18 right") << 18 << said(81, "Ještě slabé", "Chybně: řádky 19, 20, 21, 22.")
                              << said(86, "Ještě slabé", "Chybně: řádky 19, 20, 21.");
    QTest::addRow("21 right: one wrong row")
        << 21 << said(95, "Vyhovující", "Chybně: řádek 22.") << said(100, "Vyhovující", "");
    QTest::addRow("all right: no wrong rows")
        << 22 << said(100, "Vyhovující", "") << said(95, "Vyhovující", "Chybně: řádek 22.");
}

namespace {

using Seen = QList<QPair<QAccessible::Event, QString>>;

// What the window told a screen reader about some of its objects: each event's type and the
// object's name as it went out.
struct AccessibleEvents
{
    static inline QObjectList watched;
    static inline Seen seen;

    static void Record(QAccessibleEvent *event)
    {
        if (watched.contains(event->object()))
            seen.append({event->type(), event->accessibleInterface()->text(QAccessible::Name)});
    }

    // Qt hands events to the handler only while a screen reader is said to be there.
    explicit AccessibleEvents(const QObjectList &objects)
        : previous(QAccessible::installUpdateHandler(&Record)),
          wasActive(QAccessible::isActive())
    {
        watched = objects;
        seen.clear();
        SetActive(true);
    }
    ~AccessibleEvents()
    {
        SetActive(wasActive);
        QAccessible::installUpdateHandler(previous);
        watched.clear();
    }
    static void SetActive(bool active)
    {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(active);
    }
    AccessibleEvents(const AccessibleEvents &) = delete;
    AccessibleEvents &operator=(const AccessibleEvents &) = delete;

    // What was sent since the last call.
    static Seen Take() { return std::exchange(seen, {}); }

    QAccessible::UpdateHandler previous;
    bool wasActive;
};

bool HasAccessibility()
{
    return QGuiApplicationPrivate::platformIntegration()->accessibility() != nullptr;
}

} // namespace

void TestScreenReader::checkResultSpoken()
{
    QFETCH(int, rightAnswers);
    QFETCH(QString, spoken);
    QFETCH(QString, spokenOnceRow22Changes);
    if (!HasAccessibility())
        QSKIP("the platform has no accessibility to turn on, so Qt hands out no events");

    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    for (int row = 1; row <= rightAnswers; ++row)
        form.ComboBox(row)->setCurrentIndex(form.Drill().Assignment[row - 1]);
    QAccessibleInterface *notice = QAccessible::queryAccessibleInterface(form.CheckResult);
    QVERIFY(notice);
    QCOMPARE(notice->role(), QAccessible::Notification);
    const AccessibleEvents events({form.CheckResult});

    // The focus stays in a box: the result is said all the same.
    form.ComboBox(1)->setFocus();
    form.Button2->click();
    // The report keeps its lines; only the spoken result names the wrong rows.
    QCOMPARE(MemoLines(form.Memo1).size(), 27);
    QVERIFY(spoken.startsWith(MemoLines(form.Memo1).constLast()));
    QCOMPARE(AccessibleEvents::Take(), Seen({{QAccessible::ObjectShow, spoken}}));

    const int right22 = form.Drill().Assignment[21];
    form.ComboBox(22)->setCurrentIndex(rightAnswers == RowCount ? (right22 + 1) % RowCount : right22);
    form.Button2->click();
    QCOMPARE(AccessibleEvents::Take(), Seen({{QAccessible::ObjectShow, spokenOnceRow22Changes}}));

    // Pressed again with nothing changed: the pupil hears that the check was made.
    form.Button2->click();
    QCOMPARE(AccessibleEvents::Take(), Seen({{QAccessible::ObjectShow, spokenOnceRow22Changes}}));
}

void TestScreenReader::wrongRowsAnywhere()
{
    if (!HasAccessibility())
        QSKIP("the platform has no accessibility to turn on, so Qt hands out no events");
    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    // Every row right but 4, 9 and 15; row 9 answered with another row's command.
    for (int row = 1; row <= RowCount; ++row)
        if (row != 4 && row != 15)
            form.ComboBox(row)->setCurrentIndex(form.Drill().Assignment[row == 9 ? 0 : row - 1]);
    const AccessibleEvents events({form.CheckResult});
    form.Button2->click();
    QCOMPARE(AccessibleEvents::Take(),
             Seen({{QAccessible::ObjectShow, QStringLiteral("Vaše volba vykazuje 86% shodu se správnými odpověďmi. "
                                                            "Ještě slabé výsledky. Chybně: řádky 4, 9, 15.")}}));
}

void TestScreenReader::newTestSpoken_data()
{
    QTest::addColumn<bool>("checkedFirst");
    QTest::addColumn<Seen>("said");

    QTest::addRow("after a check: the new rows")
        << true << Seen({{QAccessible::ObjectShow, QStringLiteral("Nové zadání: 22 nových dvojic")}});
    // The notice box says why nothing changed; the rows stay, and nothing more is said.
    QTest::addRow("before a check: the notice box only") << false << Seen();
}

void TestScreenReader::newTestSpoken()
{
    QFETCH(bool, checkedFirst);
    QFETCH(Seen, said);
    if (!HasAccessibility())
        QSKIP("the platform has no accessibility to turn on, so Qt hands out no events");

    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    if (checkedFirst)
        form.Button2->click();
    const auto dealt = form.Drill().Assignment;
    const AccessibleEvents events({form.CheckResult});
    fixture.random = RandomSource(+[]() -> std::uint64_t { return 4242; });
    form.Button1->click();
    QCOMPARE(form.Drill().Assignment != dealt, checkedFirst);
    QCOMPARE(fixture.boxes.seen.size(), checkedFirst ? 0 : 1);
    // Said once a screen reader has had the deal's changes, and only then.
    QCOMPARE(AccessibleEvents::Take(), Seen());
    QTest::qWait(TForm1::NewTestNoticeDelay.count() + 500);
    QCOMPARE(AccessibleEvents::Take(), said);
}

void TestScreenReader::checkSaidBeforeTheNewTest()
{
    if (!HasAccessibility())
        QSKIP("the platform has no accessibility to turn on, so Qt hands out no events");
    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    form.Button2->click();
    const AccessibleEvents events({form.CheckResult});
    form.Button1->click();
    // Checked again before the new test is said: the result is what is heard, and the new
    // test, told before it, is not said after it.
    form.Button2->click();
    const Seen result{{QAccessible::ObjectShow, QStringLiteral("Vaše volba vykazuje 0% shodu se správnými "
                                                               "odpověďmi. Nevyhovující výsledky. Chybně: "
                                                               "všechny řádky.")}};
    QCOMPARE(AccessibleEvents::Take(), result);
    QTest::qWait(TForm1::NewTestNoticeDelay.count() + 500);
    QCOMPARE(AccessibleEvents::Take(), Seen());
}

void TestScreenReader::promptSelectedQuietly_data()
{
    QTest::addColumn<bool>("backwards");

    QTest::addRow("Tab from row 1's box into row 2's") << false;
    QTest::addRow("Shift+Tab from row 3's box into row 2's") << true;
}

void TestScreenReader::promptSelectedQuietly()
{
    QFETCH(bool, backwards);
    if (!HasAccessibility())
        QSKIP("the platform has no accessibility to turn on, so Qt hands out no events");

    WindowFixture fixture;
    QVERIFY(fixture.BuildActive());
    TForm1 &form = *fixture.form;
    TAnswerBox *from = form.ComboBox(backwards ? 3 : 1);
    TAnswerBox *box = form.ComboBox(2);
    from->setFocus();
    QTRY_VERIFY(from->hasFocus());
    const AccessibleEvents events({box, box->lineEdit(), from, from->lineEdit()});

    if (backwards)
        QTest::keyClick(from, Qt::Key_Backtab, Qt::ShiftModifier);
    else
        QTest::keyClick(from, Qt::Key_Tab);
    QVERIFY(box->hasFocus());
    // Typing still replaces the prompt, which stands selected whole on the screen.
    QCOMPARE(box->lineEdit()->selectedText(), ToQString(PromptText));
    QCOMPARE(from->lineEdit()->selectedText(), QString());
    // The box with its row and pair, and no selection given or taken, before it or after it.
    const QString label = QStringLiteral("Řádek 2: %1, příkaz konverze").arg(PairOf(form, 2));
    const Seen seen = AccessibleEvents::Take();
    QVERIFY2(!seen.isEmpty() && seen.constLast() == qMakePair(QAccessible::Focus, label),
             qPrintable(QDebug::toString(seen)));
    for (const auto &[event, name] : seen)
        QVERIFY2(event != QAccessible::TextSelectionChanged, qPrintable(QDebug::toString(seen)));

    // Typing over it: the selection goes with the prompt, as the letters replace it.
    QTest::keyClicks(box->lineEdit(), QStringLiteral("DegToRad(Uhel)"));
    QCOMPARE(box->currentText(), QStringLiteral("DegToRad(Uhel)"));
}

void TestScreenReader::routeToAnswersSaid()
{
    WindowFixture fixture;
    QVERIFY(fixture.BuildActive());
    TForm1 &form = *fixture.form;
    const QString route = QStringLiteral("Odpovědi: 5krát Shift+Tab na řádek 22, 44krát Tab na řádek 1.");
    // Said once, where the focus starts.
    QTRY_VERIFY(form.Edit(3)->hasFocus());
    QCOMPARE(QAccessible::queryAccessibleInterface(form.Edit(3))->text(QAccessible::Description), route);
    for (QWidget *other : form.findChildren<QWidget *>())
        if (other != form.Edit(3))
            QVERIFY2(QAccessible::queryAccessibleInterface(other)->text(QAccessible::Description) != route,
                     qPrintable(other->objectName()));

    // And it is the way: the keys it names reach the boxes it names.
    for (int tab = 0; tab < 44; ++tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.ComboBox(1));
    form.Edit(3)->setFocus();
    for (int tab = 0; tab < 5; ++tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form.ComboBox(RowCount));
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
