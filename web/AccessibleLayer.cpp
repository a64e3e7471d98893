// SPDX-License-Identifier: GPL-3.0-or-later
// The page's accessible layer, kept in step with the form: Qt 6.4 for WebAssembly tells a
// screen reader nothing, so the program describes its controls, from their accessible
// interfaces, to the page's script (web/tyvorel-a11y.js), which keeps an HTML element over
// each; what a screen reader does there comes back here and is done in the form. Linked only
// into the browser build; the form knows nothing of it.
#include "AnswerBox.h"
#include "Drill.h"
#include "Memo.h"
#include "QtConversions.h"
#include "SpokenNotice.h"
#include "TForm1.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <emscripten.h>

// The page's script, web/tyvorel-a11y.js, where the page has it.
EM_JS(void, AttachPage, (), {
    if (window.tyvorelA11y)
        window.tyvorelA11y.attach(Module);
});

// UTF8ToString copies the text out of the program's memory before sync gets it, so the pointer
// need only stay valid during the call. A page without the script takes nothing.
EM_JS(void, SyncPage, (const char *json), {
    if (window.tyvorelA11y)
        window.tyvorelA11y.sync(UTF8ToString(json));
});

namespace {

// Left, top, width and height in global coordinates, the same system as the screen's geometry that
// Sync sends along. A control at (10, 20) in a window whose contents start at (100, 50) gives 110,
// 70 and its size.
QJsonArray Rectangle(const QWidget &widget)
{
    const QPoint topLeft = widget.mapToGlobal(QPoint(0, 0));
    return {topLeft.x(), topLeft.y(), widget.width(), widget.height()};
}

// Qt keeps ownership of the interface, so nothing is deleted here. An object without one gives an
// empty string.
QString Text(QObject *object, QAccessible::Text type)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(type) : QString();
}

// Runs a loop between form and page. A change in the form calls Schedule, the timer calls Sync,
// and Sync numbers the controls afresh while describing them to the page. The page answers with
// one of those numbers, which Control turns back into a widget for Choose, Press, Focus or
// MoveFocus.
class TAccessibleLayer : public QObject
{
public:
    TAccessibleLayer()
    {
        // With a single shot of 0 ms the description is made once control returns to the event
        // loop, so a burst of changes, such as all rows being refilled, costs one Sync.
        m_sync.setSingleShot(true);
        m_sync.setInterval(0);
        connect(&m_sync, &QTimer::timeout, this, &TAccessibleLayer::Sync);
        // Filtering on the application shows the layer the events of every window, message boxes
        // included, and lets it notice the form without the form's help.
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, &TAccessibleLayer::Schedule);
        // The page's script learns how to call back.
        AttachPage();
    }

    static TAccessibleLayer *Instance() { return s_instance; }
    static void Create() { s_instance = new TAccessibleLayer; }

    // What the page asks for: control is the number the last description gave it.
    void Choose(int control, int item)
    {
        // An unknown number gives null and a control of another kind fails the cast, so both end
        // at the check below. With 5 items, -1 to 4 pass.
        auto *box = qobject_cast<TAnswerBox *>(Control(control));
        if (!box || item < -1 || item >= box->count())
            return;
        // The first choice of the page's list is the prompt, no command.
        if (item < 0)
            box->Reset(ToQString(PromptText));
        else
            box->setCurrentIndex(item);
        // Needed even after a change: Reset blocks the box's signals, so the connections made in
        // Follow stay silent.
        Schedule();
    }
    void Press(int control)
    {
        // Qt's own press: the click comes from a timer, as the mouse's does from the browser,
        // so that a box it opens can wait where the program's list of waiting functions allows.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(Control(control));
        if (accessible && accessible->actionInterface())
            accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    void Focus(int control)
    {
        QWidget *widget = Control(control);
        if (widget && widget != QApplication::focusWidget())
            widget->setFocus(Qt::OtherFocusReason);
    }
    // Tab and Shift+Tab in the layer move through the form's order, from the focused control.
    void MoveFocus(int control, bool next)
    {
        QWidget *widget = Control(control);
        if (!widget)
            return;
        // The focus has to be on the control first, since the key sent below moves on from there.
        Focus(control);
        QKeyEvent tab(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab,
                      next ? Qt::NoModifier : Qt::ShiftModifier);
        // sendEvent delivers at once and doesn't take ownership, which is why the event can live
        // on the stack.
        QApplication::sendEvent(widget, &tab);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            // Only windows count here. The filter runs before the window has handled the event, so
            // the description is scheduled, not made on the spot.
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
                Schedule();
            break;
        default:
            break;
        }
        // Once built: Form1 is set before its controls exist.
        if (Form1 && Form1 != m_form && Form1->isVisible())
            Follow(Form1);
        // False lets every event go on to its receiver; the layer only watches.
        return false;
    }

private:
    void Schedule()
    {
        // A timer already running is left alone, so further changes join the waiting Sync and
        // don't put it off.
        if (!m_sync.isActive())
            m_sync.start();
    }

    void Follow(TForm1 *form)
    {
        // eventFilter calls Follow only while Form1 differs from m_form, so this keeps the form
        // from being connected twice, which would count each notice twice in m_said.
        m_form = form;
        for (int row = 1; row <= RowCount; ++row) {
            connect(form->ComboBox(row), &QComboBox::currentIndexChanged, this, &TAccessibleLayer::Schedule);
            // Typing can change the text while the index stays the same, so both signals are
            // followed.
            connect(form->ComboBox(row), &QComboBox::editTextChanged, this, &TAccessibleLayer::Schedule);
            // Rows count from 1: row 1 has Edit(3) in the first group and Edit(25) in the second.
            // FormControls uses the same offsets.
            connect(form->Edit(2 + row), &QLineEdit::textChanged, this, &TAccessibleLayer::Schedule);
            connect(form->Edit(24 + row), &QLineEdit::textChanged, this, &TAccessibleLayer::Schedule);
        }
        connect(form->Memo1, &QPlainTextEdit::textChanged, this, &TAccessibleLayer::Schedule);
        connect(form->Memo2, &QPlainTextEdit::textChanged, this, &TAccessibleLayer::Schedule);
        // The count grows with each notice, so the same text said twice still gives two different
        // descriptions.
        connect(form->CheckResult, &TSpokenNotice::Said, this, [this] {
            ++m_said;
            Schedule();
        });
        Schedule();
    }

    // Null for a number out of range and for a widget destroyed since the last Sync; callers must
    // check.
    QWidget *Control(int number) const
    {
        return number >= 0 && number < m_controls.size() ? m_controls[number].data() : nullptr;
    }

    // A control's number is its place in m_controls, so it depends on the order of the Describe
    // calls.
    int Number(QWidget *widget)
    {
        m_controls.append(widget);
        return int(m_controls.size()) - 1;
    }

    // Also registers the widget through Number, so call it once for each control in a description.
    // The "focused" key is present only on the control that has the focus.
    QJsonObject Describe(QWidget *widget, const char *role)
    {
        QJsonObject description{{QStringLiteral("id"), Number(widget)},
                                {QStringLiteral("key"), widget->objectName()},
                                {QStringLiteral("role"), QLatin1String(role)},
                                {QStringLiteral("name"), Text(widget, QAccessible::Name)},
                                {QStringLiteral("description"), Text(widget, QAccessible::Description)},
                                {QStringLiteral("place"), Rectangle(*widget)}};
        if (widget == QApplication::focusWidget())
            description[QStringLiteral("focused")] = true;
        return description;
    }

    // Has no id, as the page can't ask anything of a heading.
    QJsonObject Heading(const QString &text, const QWidget &over)
    {
        return {{QStringLiteral("role"), QStringLiteral("heading")},
                {QStringLiteral("name"), text.trimmed()},
                {QStringLiteral("place"), Rectangle(over)}};
    }

    // With n rows, the first group's fields get numbers 0 to n-1, the second's start at n and the
    // answers at 2n; the memos get 3n and 3n+1, the buttons 3n+2 and 3n+3.
    QJsonArray FormControls(TForm1 &form)
    {
        QJsonArray controls;
        const auto column = [&](QGroupBox *group, int first) {
            controls.append(Heading(group->title(), *group));
            for (int row = 1; row <= RowCount; ++row) {
                QLineEdit *edit = form.Edit(first + row);
                QJsonObject field = Describe(edit, "field");
                field[QStringLiteral("value")] = edit->text();
                controls.append(field);
            }
        };
        column(form.GroupBox1, 2);
        column(form.GroupBox2, 24);
        controls.append(Heading(form.GroupBox3->title(), *form.GroupBox3));
        for (int row = 1; row <= RowCount; ++row) {
            TAnswerBox *box = form.ComboBox(row);
            QJsonObject answer = Describe(box, "answer");
            // The grade is the description's here, where it follows the pair as on the desktop.
            const QString grade = box->Grade();
            // For a two-letter grade "ab", a name ending in ", ab" loses 4 characters: the grade's
            // 2 and the comma and space.
            QString name = answer[QStringLiteral("name")].toString();
            if (!grade.isEmpty() && name.endsWith(QStringLiteral(", ") + grade))
                name.chop(grade.size() + 2);
            answer[QStringLiteral("name")] = name;
            const QString hint = answer[QStringLiteral("description")].toString();
            answer[QStringLiteral("description")] = grade.isEmpty() ? hint : grade + QStringLiteral(". ") + hint;
            answer[QStringLiteral("grade")] = grade;
            answer[QStringLiteral("chosen")] = box->ChosenIndex();
            answer[QStringLiteral("value")] = box->currentText();
            controls.append(answer);
        }
        for (QPlainTextEdit *memo :
             {static_cast<QPlainTextEdit *>(form.Memo1), static_cast<QPlainTextEdit *>(form.Memo2)}) {
            // A memo has no group title, so its accessible name serves as the heading.
            controls.append(Heading(Text(memo, QAccessible::Name), *memo));
            QJsonObject text = Describe(memo, "text");
            text[QStringLiteral("value")] = memo->toPlainText();
            controls.append(text);
        }
        for (QAbstractButton *button : {form.Button1, form.Button2})
            controls.append(Describe(button, "button"));
        return controls;
    }

    // The buttons are numbered like the form's own, so Press works on them too. The window title
    // replaces the name Describe found.
    QJsonObject Dialog(QMessageBox &box)
    {
        QJsonObject dialog = Describe(&box, "dialog");
        dialog[QStringLiteral("name")] = box.windowTitle();
        dialog[QStringLiteral("value")] = box.text();
        QJsonArray buttons;
        for (QAbstractButton *button : box.buttons())
            buttons.append(Describe(button, "button"));
        dialog[QStringLiteral("buttons")] = buttons;
        return dialog;
    }

    void Sync()
    {
        // Numbering starts again at 0, so a number has meaning only with the description sent at
        // the end of this call.
        m_controls.clear();
        QJsonObject shown;
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (screen) {
            const QRect place = screen->geometry();
            shown[QStringLiteral("screen")] = QJsonArray{place.x(), place.y(), place.width(), place.height()};
        }
        if (m_form && m_form->isVisible()) {
            shown[QStringLiteral("controls")] = FormControls(*m_form);
            shown[QStringLiteral("place")] = Rectangle(*m_form);
            // The list is read from the first row's box and sent once for all rows. It is kept
            // between calls and read again when the number of items changes.
            if (m_items.isEmpty() || m_items.size() != m_form->ComboBox(1)->count()) {
                m_items = {};
                for (int item = 0; item < m_form->ComboBox(1)->count(); ++item)
                    m_items.append(m_form->ComboBox(1)->itemText(item));
            }
            shown[QStringLiteral("items")] = m_items;
            shown[QStringLiteral("said")] = m_form->CheckResult->Text();
            shown[QStringLiteral("saidCount")] = m_said;
        }
        // topLevelWidgets also returns hidden windows, hence the test for visibility.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible())
                shown[QStringLiteral("dialog")] = Dialog(*box);
        const QByteArray json = QJsonDocument(shown).toJson(QJsonDocument::Compact);
        SyncPage(json.constData());
    }

    static inline TAccessibleLayer *s_instance = nullptr;
    QTimer m_sync;
    // Becomes null when the form is destroyed; Sync then leaves out the form's part.
    QPointer<TForm1> m_form;
    // The controls by the numbers the last description gave them.
    QList<QPointer<QWidget>> m_controls;
    QJsonArray m_items;
    int m_said = 0;
};

} // namespace

namespace {

// Made with the application, before the form.
void CreateAccessibleLayer()
{
    TAccessibleLayer::Create();
}

} // namespace

// Runs while the application object is being set up, so the constructor can already use qApp.
Q_COREAPP_STARTUP_FUNCTION(CreateAccessibleLayer)

extern "C" EMSCRIPTEN_KEEPALIVE void tyvorel_a11y_choose(int control, int item)
{
    // Calls that come before the layer exists are ignored, here and in the functions below.
    if (TAccessibleLayer *layer = TAccessibleLayer::Instance())
        layer->Choose(control, item);
}

// C linkage keeps the name plain for the page's script, and EMSCRIPTEN_KEEPALIVE keeps the linker
// from dropping a function that no C++ code calls.
extern "C" EMSCRIPTEN_KEEPALIVE void tyvorel_a11y_press(int control)
{
    if (TAccessibleLayer *layer = TAccessibleLayer::Instance())
        layer->Press(control);
}

extern "C" EMSCRIPTEN_KEEPALIVE void tyvorel_a11y_focus(int control)
{
    if (TAccessibleLayer *layer = TAccessibleLayer::Instance())
        layer->Focus(control);
}

// A next of 0 moves back, any other value forward.
extern "C" EMSCRIPTEN_KEEPALIVE void tyvorel_a11y_move_focus(int control, int next)
{
    if (TAccessibleLayer *layer = TAccessibleLayer::Instance())
        layer->MoveFocus(control, next != 0);
}
