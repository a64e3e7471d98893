// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingSurface.h"

#include "FontFaces.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <algorithm>

namespace {

// More distinct texts than the decorations ever draw; a caller drawing ever new texts
// starts the cache afresh instead of growing it.
constexpr qsizetype ShapedTextsKept = 256;

} // namespace

TDrawingSurface::TDrawingSurface(QWidget &window)
    : m_window(window),
      m_font(window.font()),
      m_metrics(m_font),
      m_color(window.palette().color(QPalette::WindowText))
{
}

void TDrawingSurface::SetFontName(const QString &name)
{
    // The credit sets the same name ten times a second: keep the resolved font then.
    if (name == m_font.family())
        return;
    QFont font = m_font;
    SetFontFamily(font, name);
    SetFont(font);
}

void TDrawingSurface::SetFont(const QFont &font)
{
    m_font = font;
    m_metrics = QFontMetrics(m_font);
    m_shaped.clear();
}

const TDrawingSurface::TShapedText &TDrawingSurface::Shape(const QString &text) const
{
    auto found = m_shaped.constFind(text);
    if (found != m_shaped.cend())
        return *found;
    if (m_shaped.size() >= ShapedTextsKept)
        m_shaped.clear();
    QStaticText shaped(text);
    shaped.setTextFormat(Qt::PlainText);
    shaped.prepare(QTransform(), m_font);
    return *m_shaped.insert(text, {shaped, QSize(m_metrics.horizontalAdvance(text), m_metrics.height())});
}

void TDrawingSurface::TextOut(int x, int y, const QString &text)
{
    const TShapedText &shaped = Shape(text);
    const QRect cells(QPoint(x, y), shaped.Extent);
    // Nothing lands outside the client area.
    const QRect shown = cells.translated(m_origin) & m_window.rect();
    if (shown.isEmpty())
        return;
    // What the new text covers whole can never show again; what it covers in part
    // stays, painted under it.
    std::erase_if(m_drawn, [&cells](const TDrawnText &drawn) { return cells.contains(drawn.Cells); });
    m_drawn.push_back({cells, m_font, m_color, shaped.Shaped});
    m_window.update(shown);
}

void TDrawingSurface::Clear()
{
    if (m_drawn.empty())
        return;
    m_drawn.clear();
    m_window.update();
}

void TDrawingSurface::Paint(QPainter &painter, const QRegion &region) const
{
    const QRect bounds = region.boundingRect();
    const QColor background = m_window.palette().color(QPalette::Window);
    bool clipped = false;
    for (const TDrawnText &drawn : m_drawn) {
        const QRect cells = drawn.Cells.translated(m_origin);
        if (!bounds.intersects(cells) || !region.intersects(cells))
            continue;
        // The controls cover the surface, also where they paint no background of their
        // own (a frame's inside, a button's rounded corners). Glyphs that overhang their
        // cells would outlast the repaint of those cells.
        QRegion uncovered(cells);
        bool covered = false;
        for (const QObject *child : m_window.children()) {
            const auto *control = qobject_cast<const QWidget *>(child);
            if (control && !control->isWindow() && !control->isHidden() && control->geometry().intersects(cells)) {
                uncovered -= control->geometry();
                covered = true;
            }
        }
        if (!covered)
            painter.setClipRect(cells);
        else if (uncovered.isEmpty())
            continue;
        else
            painter.setClipRegion(uncovered);
        clipped = true;
        painter.fillRect(cells, background);
        painter.setFont(drawn.Font);
        painter.setPen(drawn.Color);
        painter.drawStaticText(cells.topLeft(), drawn.Shaped);
    }
    if (clipped)
        painter.setClipping(false);
}
