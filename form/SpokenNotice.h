// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

class QWidget;

// Something a screen reader says at once, wherever the focus is, and nothing on the screen.
// A notification that names its parent widget as parent, but is no child of it: a screen
// reader reaches it only through its events. Each Say shows it anew, and Orca speaks a
// notification as it is shown.
class TSpokenNotice : public QObject
{
    Q_OBJECT

public:
    explicit TSpokenNotice(QWidget *parent);

    // What was said last; a screen reader reads it as the notification's name.
    QString Text() const { return m_text; }
    // Says the text at once; what was to be said later is no longer said.
    void Say(const QString &text);
    // Says the text after a while, unless something else is said first.
    void SayLater(const QString &text, std::chrono::milliseconds delay);

signals:
    // As the text is said, for whatever else tells it.
    void Said(const QString &text);

private:
    QString m_text;
    QString m_pending;
    QTimer m_later;
};
