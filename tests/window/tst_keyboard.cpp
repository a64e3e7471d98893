// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include <QAccessible>
#include <QtTest>

// What a screen reader is told about the window, and a whole test taken by keyboard.
class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void screenReaderHears_data();
    void screenReaderHears();
    void wholeTestByKeyboard();
};

void TestKeyboard::screenReaderHears_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    for (int row : {1, 2, 22}) {
        QTest::addRow("row %d input", row) << QStringLiteral("Edit%1").arg(2 + row)
                                           << QStringLiteral("Řádek %1, vstupní datový typ").arg(row) << QString();
        QTest::addRow("row %d output", row) << QStringLiteral("Edit%1").arg(24 + row)
                                            << QStringLiteral("Řádek %1, výstupní datový typ").arg(row) << QString();
        // An editable box is announced by its text; the row and the hint follow as its description.
        QTest::addRow("row %d answer", row) << QStringLiteral("ComboBox%1").arg(row) << QStringLiteral("Zadejte příkaz")
                                            << QStringLiteral("Řádek %1, příkaz konverze. Zadejte jednu z voleb").arg(row);
    }
    QTest::addRow("check button") << "Button2" << "Kontrola výsledků" << "Provede kontrolu správnosti nastavených voleb";
    QTest::addRow("new-test button") << "Button1" << "Nové zadání" << "Vygeneruje nové zadání testu";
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
    fixture.Build();
    TForm1 &form = *fixture.form;
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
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

WINDOW_TEST_MAIN(TestKeyboard)

#include "tst_keyboard.moc"
