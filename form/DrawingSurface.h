// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QRect>
#include <QStaticText>
#include <QString>

#include <vector>

class QPainter;
class QRegion;
class QWidget;

// Text drawn onto a window outside its own painting. Qt draws only while a widget
// paints itself, so TextOut keeps a record of what it drew (text, font, colour and
// cells) and asks the window to repaint those cells, which its paintEvent draws from
// the record. A text replaces what was drawn before in its cells, so the record holds
// one entry per place drawn at, however long the program runs and however large the
// window is.
class TDrawingSurface
{
public:
    // One text as drawn: a later one is painted over the earlier ones it overlaps.
    struct TDrawnText
    {
        QRect Cells;
        QFont Font;
        QColor Color;
        QStaticText Shaped;

        QString Text() const { return Shaped.text(); }
        bool operator==(const TDrawnText &) const = default;
    };

    // Starts with the window's current font and its window-text colour.
    explicit TDrawingSurface(QWidget &window);

    QString FontName() const { return m_font.family(); }
    void SetFontName(const QString &name);
    QColor FontColor() const { return m_color; }
    void SetFontColor(const QColor &color) { m_color = color; }
    // Takes the whole font (height, style and name); the colour is kept.
    void SetFont(const QFont &font);
    const QFont &Font() const { return m_font; }

    // The cells a text takes in the current font.
    QSize TextExtent(const QString &text) const { return Shape(text).Extent; }

    // Draws text with the top-left corner of its first cell at (x, y) of the client
    // area, opaque on the window colour, and asks the window to repaint just those cells.
    void TextOut(int x, int y, const QString &text);

    // Where the drawing's (0, 0) stands in the client area: elsewhere than its corner only
    // while a client area smaller than the layout is scrolled.
    void SetOrigin(QPoint origin) { m_origin = origin; }

    // Forgets everything drawn, as a window repainted by the platform would.
    void Clear();

    // What the window shows of the drawing, oldest first.
    const std::vector<TDrawnText> &Drawn() const { return m_drawn; }

    // Paints what was drawn inside region, where no control covers it; for the
    // window's paintEvent.
    void Paint(QPainter &painter, const QRegion &region) const;

private:
    struct TShapedText
    {
        QStaticText Shaped;
        QSize Extent;
    };
    // Shaping a text is most of what drawing it costs, and the decorations draw the same
    // few texts over and over: each is shaped once per font.
    const TShapedText &Shape(const QString &text) const;

    QWidget &m_window;
    QFont m_font;
    QFontMetrics m_metrics;
    QColor m_color;
    QPoint m_origin;
    mutable QHash<QString, TShapedText> m_shaped;
    std::vector<TDrawnText> m_drawn;
};
