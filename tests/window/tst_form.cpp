// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include "AnswerBox.h"
#include "ErrorBox.h"
#include "FontFaces.h"
#include "Memo.h"
#include "Messages.h"
#include "StoredForm.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QRawFont>
#include <QStyleFactory>
#include <QtTest>

#include <vector>

// Drives the drill window through its controls and compares what it then shows and holds with
// fixed expectations. Qt Test runs the private slots in the order declared, and one with a
// matching _data slot runs once for each row of that table. The window tests each create their own
// WindowFixture, which supplies the form, the data files, the random source and a record of the
// message boxes shown, so state does not pass from one test to the next. They read the dealt pairs
// from Drill().Assignment, click Button2 to check or Button1 for a new test, then look at colours,
// report text and boxes. A few tests call free functions with no window at all.
class TestForm : public QObject
{
    Q_OBJECT

private slots:
    void reportLoad_data();
    void reportLoad();
    void everyLabelIsPlainText();
    void recolouringRepeatsThePalette();
    void geometry_data();
    void geometry();
    void captionsHintsAndReadOnly();
    void firstTestIsDealt();
    void answerBoxColoursArePainted();
    void rowTextsFitTheirFields();
    void everyLetterIsInTheFont();
    void lookAlikesStandInForAMissingFace_data();
    void lookAlikesStandInForAMissingFace();
    void tabOrderAndFirstFocus();
    void centredOnDesktop_data();
    void centredOnDesktop();

    void chosenItem();
    void checkByClicks();
    void newTestBeforeCheckShowsNotice();
    void checkThenNewTestDealsAnew();
    void checkHandsOnItsGrades();

    void failedLoadAtStart_data();
    void failedLoadAtStart();
    void newTestWithHelpFileGone();
    void errorBoxReleasesTheMouse();

    void applicationTitle_data();
    void applicationTitle();
    void errorBoxText_data();
    void errorBoxText();
};

// Rectangles are relative to the parent widget, so the group boxes and memos are placed in the
// form while a row's three fields are placed inside their own frames, which is why each has x = 8.
void TestForm::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("expected");

    QTest::addRow("GroupBox1") << "GroupBox1" << QRect(13, 6, 121, 545);
    QTest::addRow("GroupBox3") << "GroupBox3" << QRect(139, 6, 137, 545);
    QTest::addRow("GroupBox2") << "GroupBox2" << QRect(278, 6, 121, 545);
    QTest::addRow("Memo1") << "Memo1" << QRect(400, 27, 385, 377);
    QTest::addRow("Memo2") << "Memo2" << QRect(400, 416, 385, 105);
    QTest::addRow("Button2") << "Button2" << QRect(400, 526, 133, 25);
    QTest::addRow("Button1") << "Button1" << QRect(653, 526, 133, 25);
    for (int row = 1; row <= RowCount; ++row) {
        // Rows are 24 pixels apart. Row 1 starts at 16 and row 22 at 16 + 24 * 21 = 520; with a
        // height of 21 that ends at 541, inside the 545-pixel frame.
        const int top = 16 + 24 * (row - 1);
        // Control numbers follow from the row: row 1 has Edit3, ComboBox1 and Edit25, and row 22
        // has Edit24, ComboBox22 and Edit46.
        QTest::addRow("row %d input", row) << QStringLiteral("Edit%1").arg(2 + row) << QRect(8, top, 105, 21);
        QTest::addRow("row %d answer", row) << QStringLiteral("ComboBox%1").arg(row) << QRect(8, top, 121, 21);
        QTest::addRow("row %d output", row) << QStringLiteral("Edit%1").arg(24 + row) << QRect(8, top, 105, 21);
    }
}

// Builds a fresh window for each table row and looks the control up by object name, so renaming a
// control in the form fails here as much as moving it does.
void TestForm::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, expected);

    WindowFixture fixture;
    fixture.Build();
    auto *control = fixture.form->findChild<QWidget *>(name);
    // QVERIFY returns from the test on failure, which keeps the next line from going through a
    // null pointer when no widget has the name.
    QVERIFY(control);
    QCOMPARE(control->geometry(), expected);
}

// Checks the finished state of a start in which the files could be read; failedLoadAtStart holds
// the counterpart for a file that is gone.
void TestForm::captionsHintsAndReadOnly()
{
    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;

    // An empty list shows that no load failed during Build. Otherwise the comparisons below would
    // report symptoms of a missing file.
    QVERIFY(fixture.boxes.seen.isEmpty());
    QCOMPARE(form.windowTitle(), QStringLiteral("Tyvorel datových typů"));
    // Offscreen windows have no frame, so the outer size is the client size.
    QCOMPARE(QSize(form.Width(), form.Height()), QSize(800, 600));
    QCOMPARE(form.GroupBox1->title(), QStringLiteral("Vstupní proměnna"));
    QCOMPARE(form.GroupBox2->title(), QStringLiteral("Výstupní proměnna"));
    QCOMPARE(form.GroupBox3->title(), QStringLiteral(" Zvolte příkaz konverze "));
    QCOMPARE(form.Label4->text(), QStringLiteral("Poznámka:"));
    // The label has no fixed size: it must be as large as its text asks for, so the expected
    // rectangle is worked out from the size hint.
    QCOMPARE(form.Label4->geometry(), QRect(QPoint(400, 7), form.Label4->sizeHint()));
    QCOMPARE(form.Button1->text(), QStringLiteral("Nové zadání"));
    QCOMPARE(form.Button2->text(), QStringLiteral("Kontrola výsledků"));
    QCOMPARE(form.font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(form.font().pixelSize(), 11);
    // QFontInfo tells which face was really matched, whereas font().family() above only repeats
    // the name asked for.
    QCOMPARE(QFontInfo(form.Edit(3)->font()).family(), QStringLiteral("Tahoma"));

    // Hints are collected by object name, so a widget with an unexpected hint raises the count and
    // is caught as well as one that lost its hint.
    QMap<QString, QString> hints;
    for (QWidget *widget : form.findChildren<QWidget *>())
        if (!widget->toolTip().isEmpty())
            hints.insert(widget->objectName(), widget->toolTip());
    // findChildren leaves out the form itself, so it is checked apart. A hint on the form would
    // also show over children that have none, as Qt passes an unhandled tooltip event on to the
    // parent.
    QVERIFY(form.toolTip().isEmpty());
    // 22 answer boxes and the two buttons make 24.
    QCOMPARE(hints.size(), 24);
    QCOMPARE(hints.value(QStringLiteral("Button1")), QStringLiteral("Vygeneruje nové zadání testu"));
    QCOMPARE(hints.value(QStringLiteral("Button2")), QStringLiteral("Provede kontrolu správnosti nastavených voleb"));
    for (int row = 1; row <= RowCount; ++row)
        QCOMPARE(hints.value(QStringLiteral("ComboBox%1").arg(row)), QStringLiteral("Zadejte jednu z voleb"));

    for (int number = 3; number <= 46; ++number)
        QVERIFY2(form.Edit(number)->isReadOnly(), qPrintable(form.Edit(number)->objectName()));
    // A row's fields by its number are the design's edits the tests and the page find by name.
    for (int row = 1; row <= RowCount; ++row) {
        QCOMPARE(form.InputField(row)->objectName(), QStringLiteral("Edit%1").arg(2 + row));
        QCOMPARE(form.OutputField(row)->objectName(), QStringLiteral("Edit%1").arg(24 + row));
    }
    QVERIFY(!form.Memo1->isReadOnly());
    QVERIFY(!form.Memo2->isReadOnly());
    QCOMPARE(form.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(form.Memo2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(form.Memo2->palette().color(QPalette::Base), ToQColor(clNote));
    const QImage memo2 = form.Memo2->grab().toImage();
    // The palette only says what was asked for; a pixel of the grabbed image shows what was
    // painted. Ten pixels in from the bottom right corner lies clear of the frame and of the text.
    QCOMPARE(memo2.pixelColor(memo2.width() - 10, memo2.height() - 10), ToQColor(clNote));
    QCOMPARE(form.Memo2->toPlainText(), FileText(fixture.data.PathOf(InstructionsFileName)));
}

// The deal must be a permutation: each conversion pair is given to one row, and the row's two
// fields show that pair's types. The answer boxes start with the prompt as plain text, not as a
// chosen item.
void TestForm::firstTestIsDealt()
{
    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;

    const QStringList commands = FileLines(fixture.data.PathOf(CommandListFileName));
    QCOMPARE(commands.size(), RowCount);
    QList<int> pairs;
    for (int row = 1; row <= RowCount; ++row) {
        const int pair = form.Drill().Assignment[row - 1];
        pairs << pair;
        QCOMPARE(form.InputField(row)->text(), ToQString(ConversionPairs[pair].InputType));
        QCOMPARE(form.OutputField(row)->text(), ToQString(ConversionPairs[pair].OutputType));
        TAnswerBox *box = form.ComboBox(row);
        QCOMPARE(box->currentText(), QStringLiteral("Zadejte příkaz"));
        // The prompt is not an entry of the list, so the index is -1 while the text is not empty.
        // Grading relies on this to tell an unanswered row from item 0.
        QCOMPARE(box->ChosenIndex(), -1);
        QCOMPARE(box->count(), RowCount);
        QCOMPARE(box->itemText(RowCount - 1), commands.last());
        QCOMPARE(box->insertPolicy(), QComboBox::NoInsert);
        QCOMPARE(box->maxVisibleItems(), 8);
    }
    // Once sorted, a full deal reads 0, 1, 2 and so on. Were pair 4 dealt twice and pair 5 left
    // out, position 5 would hold 4 and the comparison would fail.
    std::sort(pairs.begin(), pairs.end());
    for (int pair = 0; pair < RowCount; ++pair)
        QCOMPARE(pairs[pair], pair);
    QCOMPARE(form.Memo1->toPlainText(), FileText(fixture.data.PathOf(HelpFileName)));
    QCOMPARE(form.Drill().CheckDone, 0);
}

// Compares painted fills, since a style may ignore a palette that was set correctly. Row 1 gets
// its right answer and row 2 none, so one check yields both result colours.
void TestForm::answerBoxColoursArePainted()
{
    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;

    QCOMPARE(AnswerBoxFill(form.ComboBox(1)), ToQColor(clPrompt));
    form.ComboBox(1)->setCurrentIndex(form.Drill().Assignment[0]);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(AnswerBoxFill(form.ComboBox(1)), ToQColor(clRight));
    QCOMPARE(AnswerBoxFill(form.ComboBox(2)), ToQColor(clWrong));
}

// Measures texts with the form's own font against the width of the fields. It fails both when a
// text grows too long and when another font gets in.
void TestForm::rowTextsFitTheirFields()
{
    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    const QFontMetrics metrics(form.font());
#ifdef Q_OS_WIN
    if (RunningUnderWine())
        QSKIP("Wine's offscreen text measures wider than Tahoma does on Windows");
#endif

    // Tahoma at 11 pixels: every type fits its 105-pixel field but the one long
    // abbreviation, which no font of this height fits.
    QStringList cut;
    // Six pixels are taken off for the field's edges and margins, which leaves 105 - 6 = 99 for
    // the text.
    const int room = form.Edit(3)->width() - 6;
    for (const TConversionPair &pair : ConversionPairs)
        for (std::u16string_view type : {pair.InputType, pair.OutputType})
            if (metrics.horizontalAdvance(ToQString(type)) > room && !cut.contains(ToQString(type)))
                cut << ToQString(type);
    QCOMPARE(cut, QStringList{QStringLiteral("form. znakový řetězec")});

    for (QGroupBox *frame : {form.GroupBox1, form.GroupBox2, form.GroupBox3})
        QVERIFY2(metrics.horizontalAdvance(frame->title()) < frame->width() - 8, qPrintable(frame->title()));
    for (QPushButton *button : {form.Button1, form.Button2})
        QVERIFY(metrics.horizontalAdvance(button->text()) < button->width() - 8);
    QVERIFY(metrics.horizontalAdvance(QStringLiteral("Zadejte příkaz")) < form.ComboBox(1)->lineEdit()->width());
}

void TestForm::everyLetterIsInTheFont()
{
    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;

    // Whatever the window shows, the shipped files included, is drawn in its own font: a
    // font without the Czech letters would fall back letter by letter or draw boxes.
    QString texts = form.Memo1->toPlainText() + form.Memo2->toPlainText();
    // A widget matches at most one of these casts. The line edits inside the answer boxes are
    // children too, so the prompt is gathered here, but the list entries are not widgets and are
    // added after the loop.
    for (QWidget *widget : form.findChildren<QWidget *>()) {
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            texts += edit->text();
        else if (auto *label = qobject_cast<QLabel *>(widget))
            texts += label->text();
        else if (auto *button = qobject_cast<QPushButton *>(widget))
            texts += button->text();
        else if (auto *frame = qobject_cast<QGroupBox *>(widget))
            texts += frame->title();
    }
    for (int item = 0; item < form.ComboBox(1)->count(); ++item)
        texts += form.ComboBox(1)->itemText(item);

    // The font itself: QFontMetrics would also count the fonts Qt falls back to.
    QCOMPARE(QFontInfo(form.font()).family(), QStringLiteral("Tahoma"));
    const QRawFont font = QRawFont::fromFont(form.font());
    QVERIFY(font.isValid());
    QString missing;
    // Going by UCS-4 keeps a character outside the basic plane whole instead of testing its two
    // surrogates. The comparison with a blank skips tabs and line breaks, which need no glyph.
    for (const char32_t letter : texts.toUcs4())
        if (letter > u' ' && !font.supportsCharacter(letter) && !missing.contains(QString::fromUcs4(&letter, 1)))
            missing += QString::fromUcs4(&letter, 1);
    // Guards the test itself: with texts that lost their Czech letters, the list of missing
    // letters would be empty and prove nothing.
    QVERIFY2(texts.contains(u'ů') && texts.contains(u'ř'), "the shipped texts hold Czech letters");
    QCOMPARE(missing, QString());
}

void TestForm::lookAlikesStandInForAMissingFace_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("fixedPitch");

    QTest::addRow("the window's Tahoma: a sans-serif face") << "Tahoma" << false;
    QTest::addRow("the credit's Courier New: a fixed-pitch face") << "Courier New" << true;
}

void TestForm::lookAlikesStandInForAMissingFace()
{
    QFETCH(QString, family);
    QFETCH(bool, fixedPitch);

    // With Tahoma the only face there, it is what any missing face falls back on.
    if (OnlyRegisteredFonts())
        QSKIP("only the program's own face is registered here; window.form.system-fonts asks the system's");
    // The family as a system without it sees it: left to the platform, Wine would draw a
    // serif face, and one too tall for the instructions' seven lines.
    TFontFaces faces = FontFacesFor(family);
    QVERIFY(faces.Families.size() > 1);
    faces.Families.first() = QStringLiteral("Tyvorel Missing Face");
    QFont font;
    SetFontFaces(font, faces);
    font.setPixelSize(StoredForm::FontPixelSize);

    const QFontInfo found(font);
    QVERIFY2(faces.Families.contains(found.family()), qPrintable(found.family()));
    QCOMPARE(found.fixedPitch(), fixedPitch);
}

// Walks the whole Tab chain once from the first focus. The expected list has 43 edits, 22 answer
// boxes, two memos, two buttons and at last Edit3 again, 70 steps in all, so it also proves that
// the chain closes.
void TestForm::tabOrderAndFirstFocus()
{
    WindowFixture fixture;
    // Focus and key events need an active window, which is why this test uses BuildActive and
    // stops if that fails.
    QVERIFY(fixture.BuildActive());
    TForm1 &form = *fixture.form;
    QCOMPARE(QApplication::focusWidget(), form.Edit(3));

    QStringList expected;
    for (int number = 4; number <= 46; ++number)
        expected << QStringLiteral("Edit%1").arg(number);
    for (int row = 1; row <= RowCount; ++row)
        expected << QStringLiteral("ComboBox%1").arg(row);
    expected << "Memo1"
             << "Memo2"
             << "Button1"
             << "Button2"
             << "Edit3";

    QStringList visited;
    for (qsizetype step = 0; step < expected.size(); ++step) {
        // The key goes to whatever has the focus at that moment, not to a widget named beforehand,
        // so one wrong link shifts the rest of the visited list. A memo that took Tab as text
        // would show up as a repeated name.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        // An editable box's focus lands on its line edit, which stands for the box.
        if (now && qobject_cast<TAnswerBox *>(now->parentWidget()))
            now = now->parentWidget();
        visited << (now ? now->objectName() : QString());
    }
    QCOMPARE(visited, expected);
}

// The expected point is the desktop's origin plus half of what the window leaves free, but never
// left of or above that origin.
void TestForm::centredOnDesktop_data()
{
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("expected");

    QTest::addRow("full HD") << QRect(0, 0, 1920, 1080) << QSize(800, 600) << QPoint(560, 240);
    // Both sizes are odd. 1025 - 801 leaves 224, half of it 112, and 769 - 601 leaves 168, half of
    // it 84. Halving each size first gives the same if both are rounded down: 512 - 400 = 112.
    QTest::addRow("halves round down") << QRect(0, 0, 1025, 769) << QSize(801, 601) << QPoint(112, 84);
    // The desktop spans both monitors and starts at a negative x: -1280 + (3200 - 800) / 2 = -80,
    // so a negative result is valid and must not be raised to 0.
    QTest::addRow("two monitors") << QRect(-1280, 0, 3200, 1024) << QSize(800, 600) << QPoint(-80, 212);
    QTest::addRow("desktop smaller than window") << QRect(0, 0, 640, 480) << QSize(800, 600) << QPoint(0, 0);
    // Plain centring gives 100 + (600 - 800) / 2 = 0, which is left of the desktop, so its own
    // left edge 100 is used instead. In the same way y would be -50 and becomes 50.
    QTest::addRow("offset desktop, too small") << QRect(100, 50, 600, 400) << QSize(800, 600) << QPoint(100, 50);
}

void TestForm::centredOnDesktop()
{
    QFETCH(QRect, desktop);
    QFETCH(QSize, outer);
    QFETCH(QPoint, expected);
    QCOMPARE(CentredOnDesktop(desktop, outer), expected);
}

// Takes one answer box through the ways a choice is made or lost. The steps build on each other:
// the typed text follows a reset, and the stray letters follow a completed command.
void TestForm::chosenItem()
{
    WindowFixture fixture;
    fixture.Build();
    TAnswerBox *box = fixture.form->ComboBox(3);
    // Inline completion follows the keyboard focus.
    fixture.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fixture.form.get()));
    box->setFocus();
    const QString command = box->itemText(5);

    // Picking from the list.
    box->setCurrentIndex(5);
    QCOMPARE(box->ChosenIndex(), 5);
    QCOMPARE(fixture.form->GetAnswerIndex(3), 5);

    // Reset forgets the choice.
    fixture.form->ResetAnswer(3);
    QCOMPARE(box->ChosenIndex(), -1);
    QCOMPARE(box->currentText(), QStringLiteral("Zadejte příkaz"));

    // Typing the start of a command completes it inline and chooses it.
    box->lineEdit()->selectAll();
    // The last letter is held back, so it can be in the box only if completion put it there. The
    // selection made before lets the typing replace the prompt rather than add to it.
    QTest::keyClicks(box->lineEdit(), command.left(command.size() - 1));
    QCOMPARE(box->currentText(), command);
    QCOMPARE(box->ChosenIndex(), 5);

    // Text that names no item chooses nothing, and Enter adds no item.
    QTest::keyClicks(box->lineEdit(), QStringLiteral("xyz"));
    QCOMPARE(box->ChosenIndex(), -1);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCOMPARE(box->count(), RowCount);
    QCOMPARE(box->ChosenIndex(), -1);

    // Keyboard: arrow down in a reset box chooses the first item.
    fixture.form->ResetAnswer(3);
    // A reset box has index -1, so one step down lands on item 0. Had the reset kept the old
    // index, the step would start from there.
    QTest::keyClick(box->lineEdit(), Qt::Key_Down);
    QCOMPARE(box->ChosenIndex(), 0);
}

// Gives 16 right answers, one wrong one and five left open, so the check meets the three kinds of
// row at once.
void TestForm::checkByClicks()
{
    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    const QStringList commands = FileLines(fixture.data.PathOf(CommandListFileName));

    for (int row = 1; row <= 16; ++row)
        form.ComboBox(row)->setCurrentIndex(form.Drill().Assignment[row - 1]);
    // The next item after the right one, wrapped round at the end of the list: for the last pair,
    // (21 + 1) % 22 = 0. It is a valid item and never the right one.
    form.ComboBox(17)->setCurrentIndex((form.Drill().Assignment[16] + 1) % RowCount);
    QTest::mouseClick(form.Button2, Qt::LeftButton);

    QVERIFY(fixture.boxes.seen.isEmpty());
    QCOMPARE(form.Drill().CheckDone, 1);
    for (int row = 1; row <= RowCount; ++row)
        QCOMPARE(form.ComboBox(row)->palette().color(QPalette::Base), ToQColor(row <= 16 ? clRight : clWrong));
    const QStringList report = MemoLines(form.Memo1);
    QCOMPARE(report.size(), 27);
    QCOMPARE(report[0], QStringLiteral("SPRÁVNÉ ODPOVĚDI:"));
    QCOMPARE(report[1], QStringLiteral(" "));
    for (int row = 1; row <= RowCount; ++row)
        QCOMPARE(report[2 + row], QStringLiteral("\t%1\t").arg(row) + commands[form.Drill().Assignment[row - 1]]);
    QCOMPARE(report[26],
             QStringLiteral("Vaše volba vykazuje 72% shodu se správnými odpověďmi. Velmi špatné výsledky."));
}

// A new test is refused while the current deal is unchecked. The notice must be the only effect:
// deal, choices, report area and CheckDone stay as they were.
void TestForm::newTestBeforeCheckShowsNotice()
{
    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    // The plain auto takes a copy; a reference would follow a new deal and compare equal to
    // itself.
    const auto assignment = form.Drill().Assignment;
    form.ComboBox(4)->setCurrentIndex(2);

    QTest::mouseClick(form.Button1, Qt::LeftButton);

    QCOMPARE(fixture.boxes.seen.size(), 1);
    const BoxSeen &notice = fixture.boxes.seen.first();
    QCOMPARE(notice.text, QStringLiteral("Nebyl proveden test"));
    QCOMPARE(notice.title, QStringLiteral("tst_window_form"));
    QCOMPARE(notice.icon, QMessageBox::NoIcon);
    QCOMPARE(notice.buttonCount, 1);
    QCOMPARE(form.Drill().Assignment, assignment);
    QCOMPARE(form.ComboBox(4)->ChosenIndex(), 2);
    QCOMPARE(form.Drill().CheckDone, 0);
    QCOMPARE(form.Memo1->toPlainText(), FileText(fixture.data.PathOf(HelpFileName)));
}

// A check without a single answer still counts as one, so the click on Button1 may deal again. The
// new deal must reset texts, colours, CheckDone and the report area together.
void TestForm::checkThenNewTestDealsAnew()
{
    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    const auto first = form.Drill().Assignment;

    QTest::mouseClick(form.Button2, Qt::LeftButton);
    // A different seed, so the next deal differs from the first.
    fixture.random = RandomSource(+[]() -> std::uint64_t { return 12345; });
    QTest::mouseClick(form.Button1, Qt::LeftButton);

    QVERIFY(fixture.boxes.seen.isEmpty());
    QVERIFY(form.Drill().Assignment != first);
    QCOMPARE(form.Drill().CheckDone, 0);
    for (int row = 1; row <= RowCount; ++row) {
        const int pair = form.Drill().Assignment[row - 1];
        QCOMPARE(form.InputField(row)->text(), ToQString(ConversionPairs[pair].InputType));
        QCOMPARE(form.ComboBox(row)->currentText(), QStringLiteral("Zadejte příkaz"));
        QCOMPARE(form.ComboBox(row)->palette().color(QPalette::Base), ToQColor(clPrompt));
    }
    QCOMPARE(form.Memo1->toPlainText(), FileText(fixture.data.PathOf(HelpFileName)));
}

// Follows the CheckGraded signal over four checks. FirstOfDeal must be true for the first check
// after a deal and false for a repeat, whatever the score.
void TestForm::checkHandsOnItsGrades()
{
    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    std::vector<TCheckGrades> graded;
    // With no receiver object given, the lambda runs directly inside the emit, so the grades are
    // in the vector as soon as the click returns.
    QObject::connect(&form, &TForm1::CheckGraded, [&graded](const TCheckGrades &grades) { graded.push_back(grades); });

    for (int row = 1; row <= 16; ++row)
        form.ComboBox(row)->setCurrentIndex(form.Drill().Assignment[row - 1]);
    form.ComboBox(17)->setCurrentIndex((form.Drill().Assignment[16] + 1) % RowCount);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(graded.size(), 1u);
    QVERIFY(graded[0].FirstOfDeal);
    QCOMPARE(graded[0].Percent, 72);
    for (int row = 1; row <= RowCount; ++row) {
        const TCheckGrades::TRow &gradedRow = graded[0].Rows[row - 1];
        QCOMPARE(gradedRow.PairIndex, form.Drill().Assignment[row - 1]);
        // The expected choice by row: 1 to 16 the right item, 17 the item after it, 18 to 22
        // nothing, which is -1. Only the first group may be graded right.
        QCOMPARE(gradedRow.ChosenIndex, row <= 16   ? form.Drill().Assignment[row - 1]
                                        : row == 17 ? (form.Drill().Assignment[16] + 1) % RowCount
                                                    : -1);
        QCOMPARE(gradedRow.Right, row <= 16);
    }

    // A check after corrections is not the deal's first; the next deal's is.
    form.ComboBox(17)->setCurrentIndex(form.Drill().Assignment[16]);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(graded.size(), 2u);
    QVERIFY(!graded[1].FirstOfDeal);
    // Correcting row 17 makes 17 of 22, or 77.2 percent, cut to 77.
    QCOMPARE(graded[1].Percent, 77);
    QVERIFY(graded[1].Rows[16].Right);
    // The check before it allows this click to deal anew, which clears the answers; checking at
    // once therefore gives 0 percent and a new first check.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(graded.size(), 3u);
    QVERIFY(graded[2].FirstOfDeal);
    QCOMPARE(graded[2].Percent, 0);
    // A new test asked for before any check deals nothing: the check after it is still the first.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(fixture.boxes.seen.size(), 1);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(graded.size(), 4u);
    QVERIFY(graded[3].FirstOfDeal);
}

void TestForm::failedLoadAtStart_data()
{
    QTest::addColumn<QString>("missing");

    QTest::addRow("command list") << ToQString(CommandListFileName);
    QTest::addRow("instructions") << ToQString(InstructionsFileName);
    QTest::addRow("help") << ToQString(HelpFileName);
}

// Takes away one file at a time and checks how far the start got. Each load ends the setup at its
// own point: the list before size and title, the instructions before captions and final layout,
// the help file before the deal. What comes later keeps its design values.
void TestForm::failedLoadAtStart()
{
    QFETCH(QString, missing);
    const bool listMissing = missing == ToQString(CommandListFileName);
    const bool instructionsMissing = missing == ToQString(InstructionsFileName);

    WindowFixture fixture;
    // Must come before Build, which is when the start reads the files.
    fixture.data.Remove(missing.toStdU16String());
    fixture.Build();
    TForm1 &form = *fixture.form;

    // One box and a visible form: the failure is reported once and the window opens all the same.
    QCOMPARE(fixture.boxes.seen.size(), 1);
    const BoxSeen &error = fixture.boxes.seen.first();
    QCOMPARE(error.text, OpenErrorText(fixture.data, missing.toStdU16String()));
    QCOMPARE(error.title, QStringLiteral("tst_window_form"));
    QCOMPARE(error.icon, QMessageBox::Critical);
    QCOMPARE(error.buttonCount, 1);
    QVERIFY(form.isVisible());
    QCOMPARE(form.Drill().CheckDone, 0);

    // The rows are always placed and read-only: that comes before any file.
    QCOMPARE(form.Edit(24)->geometry(), QRect(8, 520, 105, 21));
    QVERIFY(form.Edit(46)->isReadOnly());
    QCOMPARE(form.ComboBox(22)->toolTip(), QStringLiteral("Zadejte jednu z voleb"));
    // No deal in any case.
    QCOMPARE(form.Edit(3)->text(), QStringLiteral("Edit1"));
    QCOMPARE(form.Edit(25)->text(), QStringLiteral("Edit25"));
    QCOMPARE(form.ComboBox(1)->currentText(), QStringLiteral("ComboBox1"));
    // A box that was never given a colour shares its base colour with a plain edit, so this shows
    // that the prompt colour was not applied.
    QCOMPARE(form.ComboBox(1)->palette().color(QPalette::Base), form.Edit(3)->palette().color(QPalette::Base));
    for (int row = 1; row <= RowCount; ++row)
        QCOMPARE(form.ComboBox(row)->count(), listMissing ? 0 : RowCount);

    if (listMissing) {
        // The design size. The list failed before the form was resized, retitled and Memo2
        // coloured; with the other two files those steps have been done.
        QCOMPARE(form.size(), QSize(990, 806));
        QCOMPARE(form.windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(form.Memo2->palette().color(QPalette::Base), form.Memo1->palette().color(QPalette::Base));
    } else {
        QCOMPARE(QSize(form.Width(), form.Height()), QSize(800, 600));
        QCOMPARE(form.windowTitle(), QStringLiteral("Tyvorel datových typů"));
        QCOMPARE(form.Memo2->palette().color(QPalette::Base), ToQColor(clNote));
    }

    // Captions and final positions come after the instructions are loaded, so both earlier
    // failures leave the same design layout, although the outer size differs.
    if (listMissing || instructionsMissing) {
        QCOMPARE(form.Memo2->toPlainText(), QStringLiteral("Memo2"));
        QCOMPARE(form.Label4->text(), QStringLiteral("Label4"));
        QCOMPARE(form.Label4->pos(), QPoint(904, 648));
        QCOMPARE(form.Memo1->geometry(), QRect(640, 40, 161, 377));
        QCOMPARE(form.GroupBox1->geometry(), QRect(72, 16, 121, 545));
        QCOMPARE(form.GroupBox3->geometry(), QRect(199, 16, 137, 545));
        QCOMPARE(form.GroupBox2->geometry(), QRect(342, 16, 121, 545));
        QCOMPARE(form.GroupBox1->title(), QStringLiteral("GroupBox1"));
        QCOMPARE(form.GroupBox2->title(), QStringLiteral("GroupBox2"));
        QCOMPARE(form.Button1->text(), QStringLiteral("Button1"));
        QCOMPARE(form.Button2->text(), QStringLiteral("Button2"));
        QCOMPARE(form.Memo1->toPlainText(), QString());
    } else {
        // Only the deal failed: the layout is complete and the report area empty.
        QCOMPARE(form.Memo2->toPlainText(), FileText(fixture.data.PathOf(InstructionsFileName)));
        QCOMPARE(form.Label4->text(), QStringLiteral("Poznámka:"));
        QCOMPARE(form.Memo1->geometry(), QRect(400, 27, 385, 377));
        QCOMPARE(form.GroupBox3->title(), QStringLiteral(" Zvolte příkaz konverze "));
        QCOMPARE(form.Button2->text(), QStringLiteral("Kontrola výsledků"));
        QCOMPARE(form.Memo1->toPlainText(), QString());
    }

    // The buttons still follow the test cycle: a check treats every row as pair 0, and a
    // missing list lists nothing after the row's number.
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(form.Drill().CheckDone, 1);
    const QStringList report = MemoLines(form.Memo1);
    QCOMPARE(report.size(), 27);
    const QString pairZero = listMissing ? QString() : FileLines(fixture.data.PathOf(CommandListFileName)).first();
    for (int row = 1; row <= RowCount; ++row)
        QCOMPARE(report[2 + row], QStringLiteral("\t%1\t").arg(row) + pairZero);
    QCOMPARE(report[26], QStringLiteral("Vaše volba vykazuje 0% shodu se správnými odpověďmi. Nevyhovující výsledky."));
}

// A widget that holds the mouse would keep clicks from reaching the error box. The fixture notes
// the grab while the box is up, so the release must come before the box is shown, not after it
// closes.
void TestForm::errorBoxReleasesTheMouse()
{
    WindowFixture fixture;
    fixture.Build();
    fixture.form->Memo1->grabMouse();
    RunGuarded([] { throw std::runtime_error("Something failed"); });

    QCOMPARE(fixture.boxes.seen.size(), 1);
    const BoxSeen &error = fixture.boxes.seen.first();
    QVERIFY(!error.mouseGrabbed);
    // The period is added by the rule that errorBoxText tests: the message ends in a letter.
    QCOMPARE(error.text, QStringLiteral("Something failed."));
    QCOMPARE(error.icon, QMessageBox::Critical);
    QVERIFY(fixture.form->isVisible());
}

// A new test that fails on its help file must leave the deal, the colours and the finished check
// as they were, with only the report area emptied. The user can then try again.
void TestForm::newTestWithHelpFileGone()
{
    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    form.ComboBox(1)->setCurrentIndex(form.Drill().Assignment[0]);
    // Without this check the click on Button1 would end at the notice and never reach the file.
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    const auto assignment = form.Drill().Assignment;
    const QString firstRow = form.Edit(3)->text();

    fixture.data.Remove(HelpFileName);
    QTest::mouseClick(form.Button1, Qt::LeftButton);

    QCOMPARE(fixture.boxes.seen.size(), 1);
    QCOMPARE(fixture.boxes.seen.first().text, OpenErrorText(fixture.data, HelpFileName));
    QCOMPARE(fixture.boxes.seen.first().icon, QMessageBox::Critical);
    QCOMPARE(form.Drill().Assignment, assignment);
    // Still 1, which is what lets the second click on Button1 below deal without another check.
    QCOMPARE(form.Drill().CheckDone, 1);
    QCOMPARE(form.Edit(3)->text(), firstRow);
    QCOMPARE(form.ComboBox(1)->palette().color(QPalette::Base), ToQColor(clRight));
    QCOMPARE(form.ComboBox(2)->palette().color(QPalette::Base), ToQColor(clWrong));
    QCOMPARE(form.Memo1->toPlainText(), QString());

    fixture.data.Restore(HelpFileName);
    fixture.random = RandomSource(+[]() -> std::uint64_t { return 777; });
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // The count stays at one from the earlier failure, so the second attempt raised neither an
    // error nor the notice.
    QCOMPARE(fixture.boxes.seen.size(), 1);
    QVERIFY(form.Drill().Assignment != assignment);
    QCOMPARE(form.Drill().CheckDone, 0);
    QCOMPARE(form.ComboBox(1)->palette().color(QPalette::Base), ToQColor(clPrompt));
    QCOMPARE(form.Memo1->toPlainText(), FileText(fixture.data.PathOf(HelpFileName)));
}

// The title is the file name without its folder, cut at the first dot, with the first character
// kept and the rest in lower case. MY.DRILL.EXE thus gives My, not My.drill.
void TestForm::applicationTitle_data()
{
    QTest::addColumn<QString>("programFile");
    QTest::addColumn<QString>("title");

    QTest::addRow("upper case with extension") << "C:/lab/DRILL.EXE"
                                               << "Drill";
    QTest::addRow("cut at the first dot") << "MY.DRILL.EXE"
                                          << "My";
    QTest::addRow("mixed case") << "/opt/MyDrill.EXE"
                                << "Mydrill";
    QTest::addRow("first character kept") << "/usr/bin/tyvorel"
                                          << "tyvorel";
    // Lower case has to work beyond ASCII: the first letter keeps its accent and its case, and the
    // others change.
    QTest::addRow("accented") << "/usr/bin/ŘEŠENÍ"
                              << "Řešení";
}

void TestForm::applicationTitle()
{
    QFETCH(QString, programFile);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(programFile), title);
}

// A period is added when the last character sorts above the period by its code. Letters, digits
// and the slash (0x2F, one above 0x2E) get one; blank, comma, hyphen and closing bracket sort
// below and do not, and a period is not doubled.
void TestForm::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::addRow("letter") << "No such file or directory"
                            << "No such file or directory.";
    QTest::addRow("digit") << "Error 5"
                           << "Error 5.";
    QTest::addRow("slash sorts above the period") << "a/"
                                                  << "a/.";
    QTest::addRow("period") << "Done."
                            << "Done.";
    QTest::addRow("blank") << "Cannot open file \"x\". "
                           << "Cannot open file \"x\". ";
    QTest::addRow("comma") << "a,"
                           << "a,";
    QTest::addRow("closing bracket") << "(a)"
                                     << "(a)";
    QTest::addRow("hyphen") << "a-"
                            << "a-";
    // There is no last character to look at, so the text must come back empty and not as a lone
    // period.
    QTest::addRow("empty") << ""
                           << "";
}

void TestForm::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(message), shown);
}

// The set column says whether the area's document may change. It is false when the file's text,
// with its breaks made CR LF, already equals what is shown.
void TestForm::reportLoad_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("set");

    QTest::addRow("text replaced, breaks made CR LF")
        << "\xEF\xBB\xBF" + QStringLiteral("první\ndruhý\n").toUtf8() << QStringLiteral("earlier text")
        << QStringLiteral("první\r\ndruhý\r\n") << true;
    QTest::addRow("same text leaves the area untouched") << QByteArray("a\r\nb") << "a\r\nb"
                                                         << "a\r\nb" << false;
    QTest::addRow("same once breaks are CR LF: untouched") << QByteArray("a\nb") << "a\r\nb"
                                                           << "a\r\nb" << false;
    QTest::addRow("a final break is a difference") << QByteArray("a\nb\n") << "a\r\nb"
                                                   << "a\r\nb\r\n"
                                                   << true;
    QTest::addRow("a missing final break is one too") << QByteArray("a\nb") << "a\r\nb\r\n"
                                                      << "a\r\nb" << true;
    QTest::addRow("a longer last line is one") << QByteArray("a\nbc") << "a\r\nb"
                                               << "a\r\nbc" << true;
    QTest::addRow("empty file empties the area") << QByteArray() << "earlier text" << QString() << true;
    QTest::addRow("empty file, empty area: untouched") << QByteArray() << QString() << QString() << false;
}

// Writes the bytes over the help file, puts a known text in the area and loads. The same text must
// not be set again.
void TestForm::reportLoad()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, set);

    WindowFixture fixture;
    fixture.Build();
    TMemo &report = *fixture.form->Memo1;
    QFile help(fixture.data.PathOf(HelpFileName));
    // Done after Build, which loads this file itself. Closing it flushes the bytes, without which
    // the load could read an incomplete file.
    QVERIFY(help.open(QIODevice::WriteOnly | QIODevice::Truncate));
    help.write(bytes);
    help.close();
    report.SetText(before);
    // The document's revision grows with each edit, so comparing it shows a rewrite that the text
    // alone would hide. It is read after SetText, which may be an edit itself.
    const int revision = report.document()->revision();

    fixture.form->LoadReportFromFile(HelpFileName);
    QCOMPARE(report.Text(), after);
    QCOMPARE(report.document()->revision() != revision, set);
    // Loaded again, the same text leaves it untouched, in a batch as well.
    const int loaded = report.document()->revision();
    fixture.form->LoadReportFromFile(HelpFileName);
    {
        // The inner scope ends the batch before the revision is read again, so a change held back
        // until the batch ends would be seen too.
        const TMemo::Batch batch(report);
        fixture.form->LoadReportFromFile(HelpFileName);
    }
    QCOMPARE(report.document()->revision(), loaded);
    QVERIFY(fixture.boxes.seen.isEmpty());
}

// By default a QLabel guesses the format and would render text that looks like markup as rich
// text.
void TestForm::everyLabelIsPlainText()
{
    WindowFixture fixture;
    fixture.Build();
    const QList<QLabel *> labels = fixture.form->findChildren<QLabel *>();
    // Keeps the loop from passing without having looked at a single label.
    QVERIFY(!labels.isEmpty());
    for (const QLabel *label : labels)
        QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
}

void TestForm::recolouringRepeatsThePalette()
{
    // The style caches pixmaps under the palette's key: a colour given again must bring its
    // key back, or every check and new test adds cached pixmaps under new keys.
    class KeyRecorder : public QProxyStyle
    {
    public:
        using QProxyStyle::QProxyStyle;
        // The drawing method is const, so the list it adds to has to be mutable.
        mutable QList<qint64> keys;
        void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                const QWidget *widget) const override
        {
            if (control == CC_ComboBox)
                keys << option->palette.cacheKey();
            QProxyStyle::drawComplexControl(control, option, painter, widget);
        }
    };
    WindowFixture fixture;
    fixture.Build();
    TAnswerBox *box = fixture.form->ComboBox(1);
    // A proxy style owns the style it is given, but a widget does not own the one set on it.
    // Making the box its parent gets the recorder deleted with the box.
    auto *recorder = new KeyRecorder(QStyleFactory::create(QStringLiteral("Fusion")));
    recorder->setParent(box);
    box->setStyle(recorder);

    // Three colours, then the same three again in the same order, so entry n + 3 must have the key
    // of entry n.
    const QList<TColor> colours{clRight, clPrompt, clWrong, clRight, clPrompt, clWrong};
    QList<qint64> keys;
    for (const TColor colour : colours) {
        box->SetColor(colour);
        // Cleared just before the grab, which paints at once, so the key read next belongs to this
        // colour.
        recorder->keys.clear();
        box->grab();
        QVERIFY(!recorder->keys.isEmpty());
        keys << recorder->keys.constLast();
    }
    // Two palettes built apart with equal colours have different cache keys, so this holds only if
    // SetColor brings back a palette it used before.
    QCOMPARE(keys.mid(3), keys.first(3));
    // Without this, a box that ignored its colour and kept one palette throughout would pass the
    // comparison above.
    QVERIFY(keys[0] != keys[1] && keys[1] != keys[2] && keys[0] != keys[2]);
}

// The moc include that follows is needed because a Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing at link time.
WINDOW_TEST_MAIN(TestForm)

#include "tst_form.moc"
