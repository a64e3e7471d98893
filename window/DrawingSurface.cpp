// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingSurface.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <stdexcept>

TDrawingSurface::TDrawingSurface(QWidget &window)
    : m_window(window), m_font(window.font()), m_metrics(m_font),
      m_color(window.palette().color(QPalette::WindowText))
{
}

void TDrawingSurface::SetFontName(const QString &name)
{
    // The credit sets the same name ten times a second: keep the resolved font then.
    if (name == m_font.family())
        return;
    m_font.setFamily(name);
    m_metrics = QFontMetrics(m_font);
}

void TDrawingSurface::SetFont(const QFont &font)
{
    m_font = font;
    m_metrics = QFontMetrics(m_font);
}

QSize TDrawingSurface::TextExtent(const QString &text) const
{
    return QSize(m_metrics.horizontalAdvance(text), m_metrics.height());
}

void TDrawingSurface::TextOut(int x, int y, const QString &text)
{
    const QRect cells(QPoint(x, y), TextExtent(text));
    // Nothing lands outside the client area, not even in the image kept from a larger one.
    const QRect shown = cells & m_window.rect();
    if (shown.isEmpty())
        return;
    CoverClientArea();

    QPainter painter(&m_image);
    // Glyphs that overhang their cells would outlast the repaint of those cells.
    painter.setClipRect(shown);
    painter.fillRect(cells, m_window.palette().color(QPalette::Window));
    painter.setFont(m_font);
    painter.setPen(m_color);
    painter.drawText(x, y + m_metrics.ascent(), text);
    painter.end();

    m_window.update(shown);
}

void TDrawingSurface::Clear()
{
    if (m_image.isNull())
        return;
    m_image.fill(Qt::transparent);
    m_window.update();
}

void TDrawingSurface::Paint(QPainter &painter, const QRect &rect) const
{
    if (m_image.isNull())
        return;
    const QRect target = rect & QRect(QPoint(), m_image.deviceIndependentSize().toSize());
    if (target.isEmpty())
        return;
    // The controls cover the surface, also where they paint no background of their
    // own (a frame's inside, a button's rounded corners).
    QRegion uncovered(target);
    for (const QObject *child : m_window.children()) {
        const auto *control = qobject_cast<const QWidget *>(child);
        if (control && !control->isWindow() && !control->isHidden())
            uncovered -= control->geometry();
    }
    if (uncovered.isEmpty())
        return;
    painter.save();
    painter.setClipRegion(uncovered);
    const qreal ratio = m_image.devicePixelRatio();
    painter.drawImage(QRectF(target), m_image,
                      QRectF(QPointF(target.topLeft()) * ratio, QSizeF(target.size()) * ratio));
    painter.restore();
}

void TDrawingSurface::CoverClientArea()
{
    const qreal ratio = m_window.devicePixelRatioF();
    const QSize covered = m_image.isNull() ? QSize(0, 0) : m_image.deviceIndependentSize().toSize();
    const QSize wanted = covered.expandedTo(m_window.size());
    if (!m_image.isNull() && wanted == covered && m_image.devicePixelRatio() == ratio)
        return;

    // Grown to the largest client area so far, never shrunk: a window that is made
    // smaller and larger again does not allocate anew each time.
    QImage grown(wanted * ratio, QImage::Format_ARGB32_Premultiplied);
    if (grown.isNull())
        throw std::runtime_error("Error creating window device context");
    grown.setDevicePixelRatio(ratio);
    grown.fill(Qt::transparent);
    if (!m_image.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(QRectF(QPointF(0, 0), m_image.deviceIndependentSize()), m_image);
    }
    m_image = std::move(grown);
}
