// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QString>

class QPainter;
class QWidget;

// Text drawn onto a window outside its own painting. Qt draws only while a widget
// paints itself, so what TextOut draws goes into an image the size of the client
// area, which the window shows under its child controls whenever it paints.
// Memory stays that of the largest client area the window has had, however much
// is drawn.
class TDrawingSurface
{
public:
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
    QSize TextExtent(const QString &text) const;

    // Draws text with the top-left corner of its first cell at (x, y) of the client
    // area, opaque on the window colour, and asks the window to show just those cells.
    void TextOut(int x, int y, const QString &text);

    // Forgets everything drawn, as a window repainted by the platform would.
    void Clear();

    // What has been drawn, transparent where nothing was; logical pixels of the
    // client area from (0, 0).
    const QImage &Image() const { return m_image; }

    // Shows what was drawn inside rect; for the window's paintEvent.
    void Paint(QPainter &painter, const QRect &rect) const;

private:
    void CoverClientArea();

    QWidget &m_window;
    QFont m_font;
    QFontMetrics m_metrics;
    QColor m_color;
    QImage m_image;
};
