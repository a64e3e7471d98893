// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpokenNotice.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QWidget>

namespace {

// Qt 6.4 offers no announcement event, drops QAccessible::Alert on AT-SPI, and sends a changed
// name or description with the object in place of the text, which Orca 43 cannot speak. A
// notification being shown is what it speaks.
class SpokenNoticeAccessible : public QAccessibleObject
{
public:
    explicit SpokenNoticeAccessible(TSpokenNotice *notice) : QAccessibleObject(notice) {}

    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Name ? Notice()->Text() : QString();
    }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(Notice()->parent()); }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

private:
    TSpokenNotice *Notice() const { return static_cast<TSpokenNotice *>(object()); }
};

} // namespace

TSpokenNotice::TSpokenNotice(QWidget *parent) : QObject(parent)
{
    m_later.setSingleShot(true);
    connect(&m_later, &QTimer::timeout, this, [this] { Say(m_pending); });
    // Qt finds it by its object from now on, and forgets it when the object goes.
    QAccessible::registerAccessibleInterface(new SpokenNoticeAccessible(this));
}

void TSpokenNotice::Say(const QString &text)
{
    m_later.stop();
    m_text = text;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    emit Said(text);
}

void TSpokenNotice::SayLater(const QString &text, std::chrono::milliseconds delay)
{
    m_pending = text;
    m_later.start(delay);
}
