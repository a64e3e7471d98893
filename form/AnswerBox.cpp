// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnswerBox.h"

#include "Drill.h"
#include "QtConversions.h"

#include <QClipboard>
#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

// The palette the boxes paint with, one object for every palette of the same colours. Fusion keys
// the pixmaps it caches by the palette's identity, and every recolouring gives a box a new palette
// object: without this, each check and new test added cached pixmaps under new keys, and memory
// grew with every one. A few objects, one per answer colour and desktop palette, are kept.
const QPalette &SharedPalette(const QPalette &palette)
{
    static QList<QPalette> shared;
    for (const QPalette &known : std::as_const(shared))
        if (known == palette)
            return known;
    constexpr qsizetype kept = 8;
    if (shared.size() == kept)
        shared.removeFirst();
    shared.append(palette);
    return shared.constLast();
}

// One for all boxes, owned by the application.
QCompleter *StandInCompleter()
{
    static QPointer<QCompleter> standIn;
    if (!standIn)
        standIn = new QCompleter(QCoreApplication::instance());
    return standIn;
}

// What a screen reader finds in a box: a combo box as Qt's own, whose name is the row and
// pair everywhere. Qt's names an editable box on Linux by its text, so Orca said the prompt
// first, three times, and the row last.
class AnswerBoxAccessible : public QAccessibleWidget
{
public:
    explicit AnswerBoxAccessible(TAnswerBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    // The list, then the line edit. The list is built when first asked for, as Qt's does.
    int childCount() const override { return 2; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(Box()->view());
        if (index == 1)
            return QAccessible::queryAccessibleInterface(Box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->object() == Box()->lineEdit())
            return 1;
        if (child->object() == List())
            return 0;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint local = Box()->mapFromGlobal(QPoint(x, y));
        if (Box()->lineEdit()->geometry().contains(local))
            return child(1);
        return nullptr;
    }
    // The line edit never has the focus itself (the box is its proxy), but a screen reader
    // reads and edits the text there.
    QAccessibleInterface *focusChild() const override { return child(1); }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return Box()->currentText();
        return QAccessibleWidget::text(type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        const QAbstractItemView *list = List();
        state.expanded = list && list->isVisible();
        state.editable = true;
        return state;
    }

    QStringList actionNames() const override { return {showMenuAction(), setFocusAction()}; }
    void doAction(const QString &action) override
    {
        if (action == showMenuAction() || action == pressAction()) {
            const QAbstractItemView *list = List();
            if (list && list->isVisible())
                Box()->hidePopup();
            else
                Box()->showPopup();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    TAnswerBox *Box() const { return static_cast<TAnswerBox *>(widget()); }
    // The list if it has been built; asking the box for it would build it.
    QAbstractItemView *List() const { return Box()->findChild<QAbstractItemView *>(); }
};

QAccessibleInterface *AnswerBoxAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(TAnswerBox::staticMetaObject.className()) && object->isWidgetType())
        return new AnswerBoxAccessible(static_cast<TAnswerBox *>(object));
    return nullptr;
}

// The line edit's own object that emits its selection changes, which the line edit passes
// on to a screen reader.
QObject *LineControl(QLineEdit *edit)
{
    for (QObject *child : edit->children())
        if (child->inherits("QWidgetLineControl"))
            return child;
    return nullptr;
}

} // namespace

TAnswerBox::TAnswerBox(QAbstractItemModel *items, QWidget *parent) : QComboBox(parent)
{
    // Before the line edit: the box would hand the model to the stand-in completer below.
    setModel(items);
    // A line edit of our own makes the box editable without building its popup yet.
    auto *edit = new QLineEdit(this);
    // The box gives its line edit a completer bound to the item list unless the line edit
    // has one, and 22 of them with their models would be built before the first frame for
    // boxes a student may never type into. A stand-in bound to nothing is lent for the
    // moment, and the box gets its own when it is first used (EnsureCompleter).
    edit->setCompleter(StandInCompleter());
    setLineEdit(edit);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    // Not focused by the wheel: a box the pointer merely crosses while the window is scrolled
    // would take the wheel and change its answer.
    setFocusPolicy(Qt::StrongFocus);
    edit->installEventFilter(this);
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&AnswerBoxAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    connect(this, &QComboBox::editTextChanged, this, &TAnswerBox::FollowText);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { FollowText(currentText()); });
}

void TAnswerBox::EnsureCompleter()
{
    if (completer())
        return;
    // Typing completes to the first item that begins with the typed letters, in any case.
    auto *completion = new QCompleter(model(), this);
    completion->setCompletionMode(QCompleter::InlineCompletion);
    completion->setCaseSensitivity(Qt::CaseInsensitive);
    setCompleter(completion);
}

int TAnswerBox::ItemNamedBy(const QString &text) const
{
    // Letter case does not count: a completed text keeps the letters as typed, and the box
    // itself turns such a text into its item when the focus leaves, so a grade that
    // counted case would depend on how the check button was pressed.
    return findText(text, Qt::MatchFixedString);
}

void TAnswerBox::FollowText(const QString &text)
{
    // An item picked from the list stays chosen while the box shows it, even where an
    // earlier item reads the same.
    const int current = currentIndex();
    const bool showsCurrent = current >= 0 && itemText(current).compare(text, Qt::CaseInsensitive) == 0;
    m_chosen = showsCurrent ? current : ItemNamedBy(text);
    // The grade spoken was the checked answer's; the colour stays until the next check.
    if (!m_accessibleState.isEmpty()) {
        m_accessibleState.clear();
        DescribeForScreenReader();
    }
}

void TAnswerBox::Reset(const QString &text)
{
    {
        const QSignalBlocker blocker(this);
        setCurrentIndex(-1);
        setEditText(text);
    }
    m_chosen = -1;
}

void TAnswerBox::showPopup()
{
    // Long commands stay readable in a list wider than the box, but never wider than the screen:
    // a longer one would only make a list the screen cannot show, and whose image alone takes
    // hundreds of megabytes. Measured here, not when the items arrive: asking for the view
    // builds the popup, and 22 popups built at start would be built for lists most students
    // open once or never.
    const int extra = 2 * view()->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int widest = screen()->availableGeometry().width();
    view()->setMinimumWidth(std::min(view()->sizeHintForColumn(0) + extra, widest));
    QComboBox::showPopup();
    AnnounceListItem();
}

void TAnswerBox::AnnounceListItem()
{
    // The list opens on an item that Return would pick, but Qt tells a screen reader only of
    // the list, and of an item once the current one changes: Up on the first said nothing.
    const QModelIndex current = view()->currentIndex();
    if (!current.isValid())
        return;
    QAccessibleEvent focus(view(), QAccessible::Focus);
    focus.setChild(current.row());
    QAccessible::updateAccessibility(&focus);
}

void TAnswerBox::initStyleOption(QStyleOptionComboBox *option) const
{
    QComboBox::initStyleOption(option);
    const QPalette::ColorGroup group = option->palette.currentColorGroup(); // not part of equality
    option->palette = SharedPalette(option->palette);
    option->palette.setCurrentColorGroup(group);
}

void TAnswerBox::SetColor(TColor color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, ToQColor(color));
    setPalette(palette);
    DescribeColorState(color);
}

void TAnswerBox::SetAccessibleRow(int row)
{
    m_accessibleRow = row;
    DescribeForScreenReader();
}

void TAnswerBox::SetAccessiblePair(const QString &inputType, const QString &outputType)
{
    // The types stand 22 and 44 Tab stops away, so the box names them itself.
    m_accessiblePair = inputType + QStringLiteral(" → ") + outputType;
    DescribeForScreenReader();
}

void TAnswerBox::DescribeColorState(TColor color)
{
    // What the colour tells a sighted student, in words; gone with the colour.
    if (color == clRight)
        m_accessibleState = QStringLiteral("správně");
    else if (color == clWrong)
        m_accessibleState = QStringLiteral("chybně");
    else
        m_accessibleState.clear();
    DescribeForScreenReader();
}

void TAnswerBox::DescribeForScreenReader()
{
    QString label =
        m_accessiblePair.isEmpty()
            ? QStringLiteral("Řádek %1, příkaz konverze").arg(m_accessibleRow)
            : QStringLiteral("Řádek %1: %2, příkaz konverze").arg(QString::number(m_accessibleRow), m_accessiblePair);
    if (!m_accessibleState.isEmpty())
        label += QStringLiteral(", ") + m_accessibleState;
    // Each change is an event to a screen reader, and a new test changes every box: only what
    // changed is set.
    if (accessibleName() != label) {
        setAccessibleName(label);
        lineEdit()->setAccessibleName(label);
    }
    // The name says the row; the description adds only the hint.
    if (accessibleDescription() != toolTip())
        setAccessibleDescription(toolTip());
}

void TAnswerBox::SelectPromptQuietly(bool selected)
{
    // Selected so that typing replaces it, which is no news to a listener: a screen reader
    // said "selected" and "selection removed" on every box it passed, before the row.
    QLineEdit *edit = lineEdit();
    {
        const QSignalBlocker quiet(LineControl(edit));
        if (selected)
            edit->selectAll();
        else
            edit->deselect();
    }
    edit->update();
}

bool TAnswerBox::ShowsPrompt() const
{
    return m_chosen < 0 && lineEdit()->text() == ToQString(PromptText);
}

void TAnswerBox::wheelEvent(QWheelEvent *event)
{
    // The answer changes only in the box the student works in; elsewhere the wheel goes on
    // to the window.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    // One item per notch (120), as a plain wheel turns: a touchpad's or a fine wheel's small
    // turns add up to a notch first, so that a slight touch does not change the answer. The
    // angle is what every device reports; its pixels are left to scrolling.
    const int turned = event->angleDelta().y();
    if ((m_wheelTurned < 0 && turned > 0) || (m_wheelTurned > 0 && turned < 0)) // turned back
        m_wheelTurned = 0;
    m_wheelTurned += turned;
    for (; std::abs(m_wheelTurned) >= Notch; m_wheelTurned -= m_wheelTurned > 0 ? Notch : -Notch) {
        QWheelEvent notch(event->position(), event->globalPosition(), QPoint(),
                          QPoint(0, m_wheelTurned > 0 ? Notch : -Notch), event->buttons(), event->modifiers(),
                          event->phase(), event->inverted(), Qt::MouseEventNotSynthesized, event->pointingDevice());
        QComboBox::wheelEvent(&notch);
    }
    event->accept();
}

bool TAnswerBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && ShowsPrompt() && HandledOverPrompt(*event))
        return true;
    return QComboBox::eventFilter(watched, event);
}

bool TAnswerBox::HandledOverPrompt(const QEvent &event)
{
    // The prompt is no text to edit: a click into it selects it whole, so that typing replaces
    // it, where the caret would otherwise land inside it and typing would mix into it. Nor is it
    // text to copy: the line edit would hand it to the X11 selection on the release.
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        break;
    default:
        return false;
    }
    const auto &mouse = static_cast<const QMouseEvent &>(event);
    if (event.type() == QEvent::MouseMove)
        return mouse.buttons().testFlag(Qt::LeftButton); // a drag would select a part of it
    if (mouse.button() == Qt::LeftButton) {
        if (event.type() != QEvent::MouseButtonRelease)
            SelectPromptQuietly();
        return true;
    }
    if (mouse.button() != Qt::MiddleButton)
        return false;
    // A middle click pastes the X11 selection: in place of the prompt, never into it.
    if (event.type() != QEvent::MouseButtonRelease)
        return true;
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection() || clipboard->text(QClipboard::Selection).isEmpty())
        return true;
    lineEdit()->clear();
    return false;
}

bool TAnswerBox::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTipChange:
        DescribeForScreenReader();
        break;
    case QEvent::FocusOut:
        m_wheelTurned = 0;
        // Qt takes the selection away as the focus leaves; the prompt's goes unannounced too.
        if (const auto reason = static_cast<QFocusEvent *>(event)->reason();
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && ShowsPrompt())
            SelectPromptQuietly(false);
        break;
    case QEvent::FocusIn:
        EnsureCompleter();
        if (ShowsPrompt()) {
            // Before the box's own handling, which would select it out loud on Tab, and after
            // it, as it places the caret for some kinds of focus.
            SelectPromptQuietly();
            const bool handled = QComboBox::event(event);
            SelectPromptQuietly();
            return handled;
        }
        break;
    case QEvent::KeyPress:
    case QEvent::InputMethod:
        EnsureCompleter();
        break;
    default:
        break;
    }
    return QComboBox::event(event);
}
