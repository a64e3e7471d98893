// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnswerBox.h"

#include "QtConversions.h"

#include <QCompleter>
#include <QEvent>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QStyle>

TAnswerBox::TAnswerBox(QWidget *parent) : QComboBox(parent)
{
    // A line edit of our own makes the box editable without building its popup yet.
    setLineEdit(new QLineEdit(this));
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    completer()->setCompletionMode(QCompleter::InlineCompletion);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);

    connect(this, &QComboBox::editTextChanged, this, &TAnswerBox::FollowText);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { FollowText(currentText()); });
}

void TAnswerBox::FollowText(const QString &text)
{
    const int current = currentIndex();
    m_chosen = current >= 0 && itemText(current) == text ? current : findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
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
    // Long commands stay readable in a list wider than the box. Measured here, not when
    // the items arrive: asking for the view builds the popup, which doubles start-up.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 2 * view()->frameWidth()
                            + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    QComboBox::showPopup();
}

void TAnswerBox::SetColor(TColor color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, ToQColor(color));
    setPalette(palette);
}

void TAnswerBox::ReplaceItems(const QStringList &items)
{
    const QString text = currentText();
    setUpdatesEnabled(false);
    {
        const QSignalBlocker blocker(this);
        clear();
        addItems(items);
        setCurrentIndex(-1);
        setEditText(text);
    }
    m_chosen = -1;
    setUpdatesEnabled(true);
}

void TAnswerBox::SetAccessibleRow(int row)
{
    m_accessibleRow = QStringLiteral("Řádek %1, příkaz konverze").arg(row);
    setAccessibleName(m_accessibleRow);
    lineEdit()->setAccessibleName(m_accessibleRow);
    DescribeForScreenReader();
}

void TAnswerBox::DescribeForScreenReader()
{
    // Qt announces an editable box by its text, not its name, so the row goes into
    // the description too, ahead of the hint.
    setAccessibleDescription(toolTip().isEmpty() ? m_accessibleRow : m_accessibleRow + QStringLiteral(". ") + toolTip());
}

bool TAnswerBox::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTipChange)
        DescribeForScreenReader();
    return QComboBox::event(event);
}
