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
    setAccessibleName(label);
    lineEdit()->setAccessibleName(label);
    // Qt announces an editable box by its text, not its name, so the row goes into
    // the description too, ahead of the hint.
    setAccessibleDescription(toolTip().isEmpty() ? label : label + QStringLiteral(". ") + toolTip());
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
            lineEdit()->selectAll();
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
        break;
    case QEvent::FocusIn:
        EnsureCompleter();
        if (ShowsPrompt()) {
            // After the box's own handling, which places the caret for some kinds of focus.
            const bool handled = QComboBox::event(event);
            lineEdit()->selectAll();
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
