// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include <QAccessible>
#include <QClipboard>
#include <QStringListModel>
#include <QtTest>

// What a screen reader is told about the window, a whole test taken by keyboard, a
// typed answer graded the same whichever way the check button is pressed, typing
// into a box that shows the prompt and the X11 selection around it, and which item
// typing a command selects.
class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void screenReaderHears_data();
    void screenReaderHears();
    void wholeTestByKeyboard();
    void typedAnswerGrade_data();
    void typedAnswerGrade();
    void typingReplacesThePrompt_data();
    void typingReplacesThePrompt();
    void typingSelectsTheItem_data();
    void typingSelectsTheItem();
    void promptAndTheX11Selection_data();
    void promptAndTheX11Selection();
};

namespace {

enum class Press { MouseClick, SpaceAfterTab, AccessibleAction, FocusStaysInBox };
enum class Entry { Click, DoubleClick, ClickWhileFocused, Drag, Tab, Backtab };

// The row dealt the last pair, whose command "DegToRad(Uhel)" no other line begins with.
int RowShowingLastPair(const TForm1 &form)
{
    const auto &assignment = form.Drill().Assignment;
    return int(std::find(assignment.begin(), assignment.end(), RowCount - 1) - assignment.begin()) + 1;
}

} // namespace

Q_DECLARE_METATYPE(Press)
Q_DECLARE_METATYPE(Entry)

void TestKeyboard::screenReaderHears_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    // An answer box names the pair its row shows, "<pair>" here: the deal decides it.
    for (int row : {1, 2, 22}) {
        // Row 1's input field, where the focus starts, tells the way to the answers.
        QTest::addRow("row %d input", row)
            << QStringLiteral("Edit%1").arg(2 + row) << QStringLiteral("Řádek %1, vstupní datový typ").arg(row)
            << (row == 1 ? QStringLiteral("Odpovědi: 5krát Shift+Tab na řádek 22, 44krát Tab na řádek 1.") : QString());
        QTest::addRow("row %d output", row) << QStringLiteral("Edit%1").arg(24 + row)
                                            << QStringLiteral("Řádek %1, výstupní datový typ").arg(row) << QString();
        // The row and its pair are the box's name on every platform, before its text; the hint follows.
        QTest::addRow("row %d answer", row)
            << QStringLiteral("ComboBox%1").arg(row) << QStringLiteral("Řádek %1: <pair>, příkaz konverze").arg(row)
            << QStringLiteral("Zadejte jednu z voleb");
    }
    QTest::addRow("report area") << "Memo1"
                                 << "Poznámka" << QString();
    QTest::addRow("instructions area") << "Memo2"
                                       << "Pokyny" << QString();
    QTest::addRow("check button") << "Button2"
                                  << "Kontrola výsledků"
                                  << "Provede kontrolu správnosti nastavených voleb";
    QTest::addRow("new-test button") << "Button1"
                                     << "Nové zadání"
                                     << "Vygeneruje nové zadání testu";
}

void TestKeyboard::screenReaderHears()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);

    WindowFixture fixture;
    fixture.Build();
    auto *widget = fixture.form->findChild<QWidget *>(control);
    QVERIFY(widget);
    for (int row = 1; row <= RowCount; ++row) {
        if (fixture.form->ComboBox(row) == widget) {
            const TConversionPair &pair = ConversionPairs[fixture.form->Drill().Assignment[row - 1]];
            const QString shown = ToQString(pair.InputType) + QStringLiteral(" → ") + ToQString(pair.OutputType);
            name.replace(QLatin1String("<pair>"), shown);
            description.replace(QLatin1String("<pair>"), shown);
        }
    }
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);

    if (auto *box = qobject_cast<TAnswerBox *>(widget)) {
        // The box's own text field carries the row as its name.
        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(box->lineEdit());
        QCOMPARE(field->text(QAccessible::Name), box->accessibleName());
        QVERIFY(box->accessibleName().startsWith(QStringLiteral("Řádek ")));
    }
}

void TestKeyboard::wholeTestByKeyboard()
{
    WindowFixture fixture;
    QVERIFY(fixture.BuildActive());
    TForm1 &form = *fixture.form;
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };

    for (int field = 0; field < 2 * RowCount; ++field)
        press(Qt::Key_Tab);
    for (int row = 1; row <= RowCount; ++row) {
        TAnswerBox *box = form.ComboBox(row);
        QVERIFY(box->hasFocus());
        const int right = form.Drill().Assignment[row - 1];
        if (row % 2) {
            // Arrow keys walk the list from the first item.
            for (int step = 0; step <= right; ++step)
                press(Qt::Key_Down);
        } else {
            // Typing completes to the command; select the prompt first, as a student would.
            box->lineEdit()->selectAll();
            QTest::keyClicks(box->lineEdit(), box->itemText(right));
        }
        QCOMPARE(box->ChosenIndex(), right);
        press(Qt::Key_Tab);
    }
    press(Qt::Key_Tab); // Memo1 -> Memo2
    press(Qt::Key_Tab); // -> Button1
    press(Qt::Key_Tab); // -> Button2
    QCOMPARE(QApplication::focusWidget(), form.Button2);
    press(Qt::Key_Space);

    QCOMPARE(form.Drill().Score, 100);
    for (int row = 1; row <= RowCount; ++row)
        QCOMPARE(form.ComboBox(row)->palette().color(QPalette::Base), ToQColor(clRight));

    press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form.Button1);
    const auto checked = form.Drill().Assignment;
    fixture.random = RandomSource(+[]() -> std::uint64_t { return 4242; });
    press(Qt::Key_Space);
    QVERIFY(fixture.boxes.seen.isEmpty());
    QVERIFY(form.Drill().Assignment != checked);
    QCOMPARE(form.ComboBox(1)->ChosenIndex(), -1);
}

void TestKeyboard::typedAnswerGrade_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Press>("press");
    QTest::addColumn<bool>("right");

    // The row asks for the last pair, whose command is "DegToRad(Uhel)" in the shipped list.
    const struct
    {
        const char *name;
        QString typed;
        bool right;
    } answers[] = {
        {"exact", QStringLiteral("DegToRad(Uhel)"), true},
        {"other letter case", QStringLiteral("DEGTORAD(uhel)"), true},
        {"prefix that completes", QStringLiteral("degt"), true},
        {"names no item", QStringLiteral("DegToRad(x)"), false},
        {"another command", QStringLiteral("round(x)"), false},
    };
    const struct
    {
        const char *name;
        Press press;
    } presses[] = {
        {"mouse click", Press::MouseClick},
        {"Space after Tab", Press::SpaceAfterTab},
        {"accessible action", Press::AccessibleAction},
        {"focus stays in the box", Press::FocusStaysInBox},
    };
    for (const auto &answer : answers)
        for (const auto &press : presses)
            QTest::addRow("%s, %s", answer.name, press.name) << answer.typed << press.press << answer.right;
}

void TestKeyboard::typedAnswerGrade()
{
    QFETCH(QString, typed);
    QFETCH(Press, press);
    QFETCH(bool, right);

    WindowFixture fixture;
    QVERIFY(fixture.BuildActive());
    TForm1 &form = *fixture.form;
    const int row = RowShowingLastPair(form);
    TAnswerBox *box = form.ComboBox(row);
    QCOMPARE(box->itemText(RowCount - 1), QStringLiteral("DegToRad(Uhel)"));

    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), typed);

    switch (press) {
    case Press::MouseClick:
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), form.Button2);
        break;
    case Press::SpaceAfterTab:
        for (int step = 0; step < 2 * RowCount && QApplication::focusWidget() != form.Button2; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.Button2);
        QTest::keyClick(form.Button2, Qt::Key_Space);
        break;
    case Press::AccessibleAction: {
        QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(form.Button2)->actionInterface();
        QVERIFY(actions);
        actions->doAction(QAccessibleActionInterface::pressAction());
        // The button presses itself a moment later, as it shows the press.
        QTRY_COMPARE(form.Drill().CheckDone, 1);
        QVERIFY(box->hasFocus());
        break;
    }
    case Press::FocusStaysInBox:
        form.Button2->click();
        QVERIFY(box->hasFocus());
        break;
    }

    QCOMPARE(form.Drill().CheckDone, 1);
    QCOMPARE(form.GetAnswerIndex(row) == RowCount - 1, right);
    QCOMPARE(box->palette().color(QPalette::Base), ToQColor(right ? clRight : clWrong));
}

void TestKeyboard::typingReplacesThePrompt_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<int>("promptPoint"); // where in the prompt the mouse points, in letters

    QTest::addRow("click inside the prompt") << Entry::Click << 10;
    QTest::addRow("click at the prompt's start") << Entry::Click << 0;
    QTest::addRow("double click on a word") << Entry::DoubleClick << 10;
    QTest::addRow("click into the box that has the focus") << Entry::ClickWhileFocused << 10;
    QTest::addRow("press, drag and release") << Entry::Drag << 10;
    QTest::addRow("Tab") << Entry::Tab << 0;
    QTest::addRow("Shift+Tab") << Entry::Backtab << 0;
}

void TestKeyboard::typingReplacesThePrompt()
{
    QFETCH(Entry, entry);
    QFETCH(int, promptPoint);

    WindowFixture fixture;
    QVERIFY(fixture.BuildActive());
    TForm1 &form = *fixture.form;
    const int row = RowShowingLastPair(form);
    TAnswerBox *box = form.ComboBox(row);
    QLineEdit *edit = box->lineEdit();
    const QString prompt = ToQString(PromptText);
    QCOMPARE(box->currentText(), prompt);
    form.Button2->setFocus();

    QWidget *before = row == 1 ? static_cast<QWidget *>(form.Edit(46)) : form.ComboBox(row - 1);
    QWidget *after = row == RowCount ? static_cast<QWidget *>(form.Memo1) : form.ComboBox(row + 1);
    const QPoint inPrompt(edit->fontMetrics().horizontalAdvance(prompt.left(promptPoint)) + 3, edit->height() / 2);
    switch (entry) {
    case Entry::Click:
        QTest::mouseClick(edit, Qt::LeftButton, {}, inPrompt);
        break;
    case Entry::DoubleClick:
        QTest::mouseDClick(edit, Qt::LeftButton, {}, inPrompt);
        break;
    case Entry::ClickWhileFocused:
        box->setFocus();
        edit->setCursorPosition(promptPoint);
        QTest::mouseClick(edit, Qt::LeftButton, {}, inPrompt);
        break;
    case Entry::Drag: {
        // A hand on a touchpad moves a little between press and release.
        const QPoint dragged = inPrompt + QPoint(edit->fontMetrics().horizontalAdvance(QStringLiteral("pří")), 0);
        QTest::mousePress(edit, Qt::LeftButton, {}, inPrompt);
        QMouseEvent move(QEvent::MouseMove, dragged, edit->mapToGlobal(dragged), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(edit, &move);
        QTest::mouseRelease(edit, Qt::LeftButton, {}, dragged);
        break;
    }
    case Entry::Tab:
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        break;
    case Entry::Backtab:
        after->setFocus();
        QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    }

    QVERIFY(box->hasFocus());
    // The prompt as it was, whole and selected, and no answer chosen.
    QCOMPARE(edit->text(), prompt);
    QCOMPARE(edit->selectedText(), prompt);
    QCOMPARE(box->ChosenIndex(), -1);
    QCOMPARE(box->palette().color(QPalette::Base), ToQColor(clPrompt));

    QTest::keyClicks(edit, QStringLiteral("DegToRad(Uhel)"));
    QCOMPARE(box->currentText(), QStringLiteral("DegToRad(Uhel)"));
    QCOMPARE(box->ChosenIndex(), RowCount - 1);
    form.Button2->click();
    QCOMPARE(box->palette().color(QPalette::Base), ToQColor(clRight));
}

void TestKeyboard::promptAndTheX11Selection_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("selection"); // what another program offers before the click
    QTest::addColumn<QString>("text");      // the box's text after it

    const QString prompt = ToQString(PromptText);
    // The release of a click that selects the prompt would hand it to the selection.
    QTest::addRow("left click keeps another program's selection") << Qt::LeftButton << "Uhel" << prompt;
    QTest::addRow("middle click pastes in place of the prompt") << Qt::MiddleButton << "DegToRad(Uhel)"
                                                                << "DegToRad(Uhel)";
    QTest::addRow("middle click with nothing to paste") << Qt::MiddleButton << "" << prompt;
}

// Runs only where the platform has a selection (X11), so not in the offscreen runs.
void TestKeyboard::promptAndTheX11Selection()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, selection);
    QFETCH(QString, text);

    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        QSKIP("the platform has no X11 selection (window.keyboard.xcb runs this under Xvfb)");
    WindowFixture fixture;
    QVERIFY(fixture.BuildActive());
    TForm1 &form = *fixture.form;
    const int row = RowShowingLastPair(form);
    TAnswerBox *box = form.ComboBox(row);
    QLineEdit *edit = box->lineEdit();
    const QString prompt = ToQString(PromptText);
    clipboard->setText(selection, QClipboard::Selection);
    QTRY_COMPARE(clipboard->text(QClipboard::Selection), selection);

    // Into the middle of the prompt, between its words.
    const QPoint inPrompt(edit->fontMetrics().horizontalAdvance(prompt.left(7)) + 3, edit->height() / 2);
    QTest::mouseClick(edit, button, {}, inPrompt);

    QCOMPARE(edit->text(), text);
    QCOMPARE(clipboard->text(QClipboard::Selection), selection);
    // A prompt left is selected whole, so that typing replaces it.
    if (text == prompt) {
        QVERIFY(box->hasFocus());
        QCOMPARE(edit->selectedText(), prompt);
        QTest::keyClicks(edit, QStringLiteral("DegToRad(Uhel)"));
    }
    QCOMPARE(box->ChosenIndex(), RowCount - 1);
    form.Button2->click();
    QCOMPARE(box->palette().color(QPalette::Base), ToQColor(clRight));
}

WINDOW_TEST_MAIN(TestKeyboard)

void TestKeyboard::typingSelectsTheItem_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("chosen");

    // What --check tells a teacher about a command list rests on these: the box completes
    // the typed letters to the first item that begins with them, in any case.
    const QStringList others{QStringLiteral("Round(X)"), QStringLiteral("Trunc(X)")};
    const auto with = [&](const QString &item) { return others + QStringList{item}; };
    QTest::addRow("exact") << with(QStringLiteral("Str(X, S)")) << QStringLiteral("Str(X, S)") << 2;
    QTest::addRow("two trailing blanks, completed")
        << with(QStringLiteral("Str(X, S)  ")) << QStringLiteral("Str(X, S)") << 2;
    QTest::addRow("trailing tab, completed") << with(QStringLiteral("Str(X, S)\t")) << QStringLiteral("Str(X, S)") << 2;
    QTest::addRow("trailing zero-width space, completed")
        << with(QStringLiteral("Str(X, S)\u200B")) << QStringLiteral("Str(X, S)") << 2;
    QTest::addRow("leading blank, not selected")
        << with(QStringLiteral(" Str(X, S)")) << QStringLiteral("Str(X, S)") << -1;
    QTest::addRow("leading mark, not selected")
        << with(QStringLiteral("\uFEFFStr(X, S)")) << QStringLiteral("Str(X, S)") << -1;
    QTest::addRow("zero-width space inside, not selected")
        << with(QStringLiteral("Str(X,\u200B S)")) << QStringLiteral("Str(X, S)") << -1;
    QTest::addRow("trailing blank after an earlier item with the same start")
        << QStringList{QStringLiteral("Round(X)"), QStringLiteral("Round ")} << QStringLiteral("Round") << 0;
}

void TestKeyboard::typingSelectsTheItem()
{
    QFETCH(QStringList, items);
    QFETCH(QString, typed);
    QFETCH(int, chosen);

    QStringListModel model(items);
    QWidget window;
    auto *box = new TAnswerBox(&model, &window);
    box->setGeometry(10, 10, 200, 24);
    box->setEditText(QString());
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QTest::keyClicks(box->lineEdit(), typed);
    QCOMPARE(box->ChosenIndex(), chosen);
}

#include "tst_keyboard.moc"
