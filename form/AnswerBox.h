// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrillColors.h"

#include <QComboBox>

// An answer box: an editable drop-down whose chosen item is the student's answer.
// A typed text chooses the first item it names, letter case aside; a text that names
// no item chooses nothing, so the check never reads text. Only a box with the keyboard
// focus takes the wheel: over any other the wheel goes to the window, which scrolls.
class TAnswerBox : public QComboBox
{
    Q_OBJECT

public:
    // items is the list the box offers; the window's boxes share one.
    TAnswerBox(QAbstractItemModel *items, QWidget *parent);

    // -1 when no item is chosen.
    int ChosenIndex() const { return m_chosen; }
    // Shows the text with no item chosen, even where an item reads the same.
    void Reset(const QString &text);
    void SetColor(TColor color);
    // Tells a screen reader which row the box answers, and once the row is dealt, its pair.
    void SetAccessibleRow(int row);
    void SetAccessiblePair(const QString &inputType, const QString &outputType);
    // "správně" or "chybně" from a check until the answer changes; empty otherwise.
    const QString &Grade() const { return m_accessibleState; }

    void showPopup() override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void initStyleOption(QStyleOptionComboBox *option) const override;

private:
    void EnsureCompleter();
    int ItemNamedBy(const QString &text) const;
    void FollowText(const QString &text);
    void DescribeForScreenReader();
    bool ShowsPrompt() const;
    // Selects the prompt whole (or takes the selection away) without telling a screen reader.
    void SelectPromptQuietly(bool selected = true);
    void DescribeColorState(TColor color);
    void AnnounceListItem();
    // What a mouse event over the line edit does while it shows the prompt; true when it
    // is to go no further.
    bool HandledOverPrompt(const QEvent &event);

    // A wheel's notch, in the 120ths of it that devices report.
    static constexpr int Notch = 120;

    int m_accessibleRow = 0;
    QString m_accessiblePair;
    // "správně" or "chybně" from a check until the answer changes.
    QString m_accessibleState;
    int m_chosen = -1;
    // Wheel turns not yet a whole notch, in 120ths.
    int m_wheelTurned = 0;
};
