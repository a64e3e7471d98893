// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include "FontFaces.h"

#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QtTest>

#ifdef Q_OS_WIN
// windows.h, which Qt's headers bring on Windows, turns TextOut into TextOutW, which would hide the
// canvas's own TextOut.
#undef TextOut
#endif

namespace {

// The credit as the window shows it, positions 1 ... 20.
const QString Credit = QStringLiteral(" \u00A9 Tavrin Olsk, 2012");

void CreditSteps(TForm1 &form, int count)
{
    for (int step = 0; step < count; ++step)
        form.Timer2Timer();
}

// The seed after which NextRandom hands out `next` as its new seed: the generator
// run one step backwards, by the multiplier's inverse modulo 2^32.
std::uint32_t SeedBefore(std::uint32_t next)
{
    constexpr std::uint32_t multiplier = 134775813u;
    std::uint32_t inverse = multiplier; // right in the lowest 3 bits; each round doubles that
    for (int round = 0; round < 5; ++round)
        inverse *= 2u - multiplier * inverse;
    return (next - 1u) * inverse;
}

using TDrawnText = TDrawingSurface::TDrawnText;

// What the surface drew since `before`: the entries of its record that are new.
std::vector<TDrawnText> DrawnSince(const std::vector<TDrawnText> &before, const std::vector<TDrawnText> &after)
{
    std::vector<TDrawnText> drawn;
    for (const TDrawnText &text : after)
        if (std::find(before.begin(), before.end(), text) == before.end())
            drawn.push_back(text);
    return drawn;
}

bool Recorded(const TDrawingSurface &canvas, const QRect &cells)
{
    return std::any_of(canvas.Drawn().begin(), canvas.Drawn().end(),
                       [&cells](const TDrawnText &text) { return text.Cells == cells; });
}

// The device pixels of a grabbed image that show a rect of the window's logical pixels.
QRect DevicePixels(const QImage &image, const QRect &rect)
{
    const qreal ratio = image.devicePixelRatio();
    return QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio).toAlignedRect() & image.rect();
}

// The pixel of rect farthest from the background: the core of a glyph.
QColor Ink(const QImage &image, const QRect &rect, const QColor &background)
{
    QColor ink = background;
    int farthest = 0;
    const QRect pixels = DevicePixels(image, rect);
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int distance = std::abs(pixel.red() - background.red()) +
                                 std::abs(pixel.green() - background.green()) +
                                 std::abs(pixel.blue() - background.blue());
            if (distance > farthest) {
                farthest = distance;
                ink = pixel;
            }
        }
    return ink;
}

// Whether pixel is text of this colour over the background: antialiasing mixes the two,
// so it must lie on the way from one to the other, at least half way to the text.
bool IsInkOf(const QColor &pixel, const QColor &text, const QColor &background)
{
    const int channels[3][3] = {{pixel.red(), text.red(), background.red()},
                                {pixel.green(), text.green(), background.green()},
                                {pixel.blue(), text.blue(), background.blue()}};
    int widest = 0;
    for (int channel = 1; channel < 3; ++channel)
        if (std::abs(channels[channel][1] - channels[channel][2]) > std::abs(channels[widest][1] - channels[widest][2]))
            widest = channel;
    const double share =
        double(channels[widest][0] - channels[widest][2]) / (channels[widest][1] - channels[widest][2]);
    if (share < 0.5 || share > 1.05)
        return false;
    for (const auto &channel : channels)
        if (std::abs(channel[2] + share * (channel[1] - channel[2]) - channel[0]) > 12)
            return false;
    return true;
}

// Sizes the window by its outer size, as the credit reads it.
void SetOuterSize(TForm1 &form, QSize outerSize)
{
    form.resize(outerSize - (form.frameGeometry().size() - form.size()));
}

QRect CreditCell(const TForm1 &form, int position)
{
    const QPoint at(form.Width() / 2 - 150 + 14 * position, form.Height() - 48);
    return QRect(at, form.Canvas().TextExtent(Credit.mid(position - 1, 1)));
}

QRect RowNumberCell(const TForm1 &form, int k)
{
    return QRect(QPoint(0, 24 * k), form.Canvas().TextExtent(QString::number(k)));
}

QRegion ControlsRegion(const TForm1 &form)
{
    QRegion controls;
    for (const QWidget *child : form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            controls += child->geometry();
    return controls;
}

// Collects what the window is asked to paint.
class PaintWatcher : public QObject
{
public:
    explicit PaintWatcher(QWidget &window) { window.installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

// A window that shows what its surface drew, and nothing else.
class SurfaceWindow : public QWidget
{
public:
    SurfaceWindow()
    {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Qt::white);
        setPalette(palette);
        resize(60, 30);
    }
    TDrawingSurface canvas{*this};

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        canvas.Paint(painter, event->region());
    }
};

} // namespace

class TestDecorations : public QObject
{
    Q_OBJECT

private slots:
    void timersRunFromConstruction_data();
    void timersRunFromConstruction();

    void creditPositions_data();
    void creditPositions();
    void creditInsideTheFrame_data();
    void creditInsideTheFrame();
    void resizeMovesTheNextStep();
    void resizeWipesTheDecorations();
    void oneDrawPerPass();
    void shadeOfRed_data();
    void shadeOfRed();

    void rowNumbers_data();
    void rowNumbers();
    void decorationsArePainted_data();
    void decorationsArePainted();
    void controlsCoverTheDecorations_data();
    void controlsCoverTheDecorations();
    void aTickRepaintsOnlyItsCells_data();
    void aTickRepaintsOnlyItsCells();
    void aTextReplacesWhatItCovers_data();
    void aTextReplacesWhatItCovers();

    void recordStaysBounded();
    void ticksGoOnWhileABoxIsOpen();
};

void TestDecorations::timersRunFromConstruction_data()
{
    QTest::addColumn<QString>("missingFile");

    QTest::addRow("every file present") << QString();
    // The timers belong to the form, so they run though construction stopped early.
    QTest::addRow("command list missing") << ToQString(CommandListFileName);
}

void TestDecorations::timersRunFromConstruction()
{
    QFETCH(QString, missingFile);

    WindowFixture fixture;
    if (!missingFile.isEmpty())
        fixture.data.Remove(missingFile.toStdU16String());
    fixture.Build();
    QCOMPARE(fixture.boxes.seen.size(), missingFile.isEmpty() ? 0 : 1);

    const TForm1 &form = *fixture.form;
    QVERIFY(form.Timer1->isActive());
    QVERIFY(form.Timer2->isActive());
    QVERIFY(!form.Timer1->isSingleShot());
    QVERIFY(!form.Timer2->isSingleShot());
    QCOMPARE(form.Timer1->interval(), 1000);
    QCOMPARE(form.Timer2->interval(), 100);
}

void TestDecorations::creditPositions_data()
{
    QTest::addColumn<QSize>("outerSize");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("position");
    QTest::addColumn<QPoint>("cell");

    QTest::addRow("800 x 600, first step: the blank") << QSize(800, 600) << 1 << 1 << QPoint(264, 552);
    QTest::addRow("800 x 600, step 2") << QSize(800, 600) << 2 << 2 << QPoint(278, 552);
    QTest::addRow("800 x 600, step 9") << QSize(800, 600) << 9 << 9 << QPoint(376, 552);
    QTest::addRow("800 x 600, step 20") << QSize(800, 600) << 20 << 20 << QPoint(530, 552);
    QTest::addRow("801 wide, step 1: half a pixel dropped") << QSize(801, 600) << 1 << 1 << QPoint(264, 552);
    QTest::addRow("801 wide, step 20") << QSize(801, 600) << 20 << 20 << QPoint(530, 552);
    QTest::addRow("272 wide, step 1 at the left edge") << QSize(272, 600) << 1 << 1 << QPoint(0, 552);
    QTest::addRow("272 wide, step 2") << QSize(272, 600) << 2 << 2 << QPoint(14, 552);
    QTest::addRow("250 wide, step 1 left of the client area") << QSize(250, 600) << 1 << 1 << QPoint(-11, 552);
    QTest::addRow("250 wide, step 2") << QSize(250, 600) << 2 << 2 << QPoint(3, 552);
    QTest::addRow("400 high") << QSize(800, 400) << 1 << 1 << QPoint(264, 352);
}

void TestDecorations::creditPositions()
{
    QFETCH(QSize, outerSize);
    QFETCH(int, steps);
    QFETCH(int, position);
    QFETCH(QPoint, cell);

    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    SetOuterSize(form, outerSize);
    QCOMPARE(QSize(form.Width(), form.Height()), outerSize);
    QCOMPARE(form.CreditPos(), 0);

    CreditSteps(form, steps - 1);
    const std::vector<TDrawnText> before = form.Canvas().Drawn();
    form.Timer2Timer();

    QCOMPARE(form.CreditPos(), position);
    // A step draws its one character, unless its cell lies wholly outside the window.
    const QString character = Credit.mid(position - 1, 1);
    const QRect expected(cell, form.Canvas().TextExtent(character));
    const std::vector<TDrawnText> drawn = DrawnSince(before, form.Canvas().Drawn());
    if (!expected.intersects(form.rect())) {
        QVERIFY(drawn.empty());
        return;
    }
    QCOMPARE(drawn.size(), size_t(1));
    QCOMPARE(drawn[0].Cells, expected);
    QCOMPARE(drawn[0].Text(), character);
}

void TestDecorations::creditInsideTheFrame_data()
{
    QTest::addColumn<QSize>("formSize"); // the client area the form is laid out for
    QTest::addColumn<QMargins>("frame"); // as the platform reports it, on a 1280 x 1024 screen
    QTest::addColumn<int>("position");
    QTest::addColumn<QPoint>("cell");

    // 800 x 600 outside; the credit's cells are 13 pixels high. The drill puts a character 48
    // pixels above the outer bottom, which leaves it whole under a title bar of up to 35 pixels.
    const int high = 13;
    QTest::addRow("no frame") << QSize(800, 600) << QMargins() << 1 << QPoint(264, 552);
    QTest::addRow("23-pixel title bar, 1-pixel edges")
        << QSize(798, 575) << QMargins(1, 24, 1, 1) << 1 << QPoint(264, 552);
    QTest::addRow("23-pixel title bar, position 20")
        << QSize(798, 575) << QMargins(1, 24, 1, 1) << 20 << QPoint(530, 552);
    QTest::addRow("35-pixel title bar: just whole")
        << QSize(800, 565) << QMargins(0, 35, 0, 0) << 1 << QPoint(264, 552);
    // There it would lose its lower 6 pixels to the bottom edge: raised by as much.
    QTest::addRow("41-pixel title bar") << QSize(800, 559) << QMargins(0, 41, 0, 0) << 1 << QPoint(264, 559 - high);
    QTest::addRow("41-pixel title bar, 4-pixel edges")
        << QSize(792, 551) << QMargins(4, 45, 4, 4) << 9 << QPoint(376, 551 - high);
    // Extents no window manager means, which the placement takes for no frame.
    QTest::addRow("sides wider than the screen")
        << QSize(800, 600) << QMargins(5000, 30, 5000, 1) << 1 << QPoint(264, 552);
    QTest::addRow("title bar near 2^31") << QSize(800, 600) << QMargins(0, 0x7fffff00, 0, 1) << 1 << QPoint(264, 552);
    QTest::addRow("a negative side") << QSize(800, 600) << QMargins(0, 30, 0, -300) << 1 << QPoint(264, 552);
    // A window cut to a small screen: TestPlacement::formOnASmallScreen.
}

void TestDecorations::creditInsideTheFrame()
{
    QFETCH(QSize, formSize);
    QFETCH(QMargins, frame);
    QFETCH(int, position);
    QFETCH(QPoint, cell);

    const QPoint at = TForm1::CreditPlace(formSize, frame, QSize(1280, 1024), 13, position);
    QCOMPARE(at, cell);
    QVERIFY(QRect(QPoint(0, 0), formSize).contains(QRect(at, QSize(14, 13))));
}

void TestDecorations::resizeMovesTheNextStep()
{
    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    form.Timer2Timer();

    SetOuterSize(form, QSize(1000, 700));
    QCOMPARE(QSize(form.Width(), form.Height()), QSize(1000, 700));
    const std::vector<TDrawnText> before = form.Canvas().Drawn();
    form.Timer2Timer();
    const std::vector<TDrawnText> drawn = DrawnSince(before, form.Canvas().Drawn());
    QCOMPARE(drawn.size(), size_t(1));
    QCOMPARE(drawn[0].Cells.topLeft(), QPoint(378, 652));
}

void TestDecorations::resizeWipesTheDecorations()
{
    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    CreditSteps(form, 20);
    QList<QRect> oldCells;
    for (int position = 1; position <= 20; ++position)
        oldCells << CreditCell(form, position);

    // The credit moves down with the window's bottom; its old line must not stay behind.
    SetOuterSize(form, QSize(800, 640));
    CreditSteps(form, 1);
    const QImage window = form.grab().toImage();
    const QColor background = form.palette().color(QPalette::Window);
    for (const QRect &cell : oldCells)
        QCOMPARE(Ink(window, cell, background), background);
    QVERIFY(Ink(window, CreditCell(form, 1), background) == background); // position 1 is a blank
    CreditSteps(form, 1);
    QVERIFY(Ink(form.grab().toImage(), CreditCell(form, 2), background) != background);
}

void TestDecorations::oneDrawPerPass()
{
    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    const QColor windowText = form.palette().color(QPalette::WindowText);

    for (int step = 1; step <= 101; ++step) {
        const std::uint32_t seedBefore = fixture.random.Seed;
        RandomSource oneDraw;
        oneDraw.Seed = seedBefore;
        const int v = int(oneDraw.NextRandom(256));
        const QColor colourBefore = form.Canvas().FontColor();

        form.Timer2Timer();

        const bool newPass = step > 20 && step % 20 == 1;
        const QByteArray where = QByteArray("step ") + QByteArray::number(step);
        QCOMPARE(form.CreditPos(), (step - 1) % 20 + 1);
        if (newPass) {
            QVERIFY2(fixture.random.Seed == oneDraw.Seed, where);
            QVERIFY2(form.Canvas().FontColor() == QColor(v, 0, 0), where);
        } else {
            QVERIFY2(fixture.random.Seed == seedBefore, where);
            QVERIFY2(form.Canvas().FontColor() == colourBefore, where);
        }
        if (step <= 20)
            QVERIFY2(form.Canvas().FontColor() == windowText, where);
    }
}

void TestDecorations::shadeOfRed_data()
{
    QTest::addColumn<std::uint32_t>("nextSeed");
    QTest::addColumn<QColor>("shade");

    // NextRandom(256) is the top byte of the new seed.
    QTest::addRow("v = 0: black") << std::uint32_t(0x00ABCDEF) << QColor(0, 0, 0);
    QTest::addRow("v = 1") << std::uint32_t(0x01000000) << QColor(1, 0, 0);
    QTest::addRow("v = 255: pure red") << std::uint32_t(0xFF123456) << QColor(255, 0, 0);
}

void TestDecorations::shadeOfRed()
{
    QFETCH(std::uint32_t, nextSeed);
    QFETCH(QColor, shade);

    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    CreditSteps(form, 20);
    fixture.random.Seed = SeedBefore(nextSeed);
    form.Timer2Timer();

    QCOMPARE(fixture.random.Seed, nextSeed);
    QCOMPARE(form.Canvas().FontColor(), shade);
}

void TestDecorations::rowNumbers_data()
{
    QTest::addColumn<int>("creditSteps");
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<bool>("fixedPitch");

    QTest::addRow("before the first credit step: the window's font") << 0 << "Tahoma" << false;
    QTest::addRow("after the first credit step: the credit's font") << 1 << "Courier New" << true;
}

void TestDecorations::rowNumbers()
{
    QFETCH(int, creditSteps);
    QFETCH(QString, fontName);
    QFETCH(bool, fixedPitch);

    if (fixedPitch && OnlyRegisteredFonts())
        QSKIP("no fixed-pitch face among the registered fonts");
    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    CreditSteps(form, creditSteps);

    const TDrawingSurface &canvas = form.Canvas();
    QCOMPARE(canvas.FontName(), fontName);
    QCOMPARE(canvas.Font().pixelSize(), 11);
    QCOMPARE(canvas.Font().bold(), false);
    // Where the family is missing (Wine has no Courier New), one of its look-alikes.
    QVERIFY2(FontFacesFor(fontName).Families.contains(QFontInfo(canvas.Font()).family()),
             qPrintable(QFontInfo(canvas.Font()).family()));
    QCOMPARE(QFontInfo(canvas.Font()).fixedPitch(), fixedPitch);

    const std::vector<TDrawnText> before = canvas.Drawn();
    form.Timer1Timer();

    // The 22 numbers, each in its cell, and nothing else.
    const std::vector<TDrawnText> drawn = DrawnSince(before, canvas.Drawn());
    QCOMPARE(drawn.size(), size_t(RowCount));
    for (int k = 1; k <= RowCount; ++k) {
        const TDrawnText &number = drawn[k - 1];
        const QByteArray where = QByteArray("row ") + QByteArray::number(k);
        QVERIFY2(number.Text() == QString::number(k), where);
        QVERIFY2(number.Cells == RowNumberCell(form, k), where);
        QVERIFY2(number.Font.family() == fontName, where);
        QVERIFY2(number.Color == canvas.FontColor(), where);
    }
    QCOMPARE(RowNumberCell(form, RowCount).top(), 528);
}

void TestDecorations::decorationsArePainted_data()
{
    QTest::addColumn<int>("creditSteps");
    QTest::addColumn<bool>("pureRed");

    QTest::addRow("first pass: window-text colour") << 20 << false;
    QTest::addRow("second pass: pure red") << 40 << true;
}

void TestDecorations::decorationsArePainted()
{
    QFETCH(int, creditSteps);
    QFETCH(bool, pureRed);

    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    CreditSteps(form, 20);
    fixture.random.Seed = SeedBefore(0xFF000000u);
    CreditSteps(form, creditSteps - 20);
    form.Timer1Timer();

    const QImage window = form.grab().toImage();
    const QColor background = form.palette().color(QPalette::Window);
    const QColor text = pureRed ? QColor(255, 0, 0) : form.palette().color(QPalette::WindowText);
    for (int position = 1; position <= 20; ++position) {
        const QColor ink = Ink(window, CreditCell(form, position), background);
        const QByteArray where = QStringLiteral("position %1: %2").arg(position).arg(ink.name()).toUtf8();
        if (Credit[position - 1] == QLatin1Char(' '))
            QVERIFY2(ink == background, where);
        else
            QVERIFY2(IsInkOf(ink, text, background), where);
    }
    // Only the 13 pixels left of the frames are free for the numbers.
    const QRect strip(0, 0, 13, form.height());
    for (int k = 1; k <= RowCount; ++k) {
        const QColor ink = Ink(window, RowNumberCell(form, k) & strip, background);
        QVERIFY2(IsInkOf(ink, text, background), qPrintable(QStringLiteral("row %1: %2").arg(k).arg(ink.name())));
    }
}

void TestDecorations::controlsCoverTheDecorations_data()
{
    QTest::addColumn<QSize>("outerSize");

    QTest::addRow("800 x 600: the credit below the buttons") << QSize(800, 600);
    QTest::addRow("800 x 580: the credit behind the frames and Button2") << QSize(800, 580);
}

void TestDecorations::controlsCoverTheDecorations()
{
    QFETCH(QSize, outerSize);

    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    SetOuterSize(form, outerSize);
    const QImage before = form.grab().toImage();
    CreditSteps(form, 20);
    form.Timer1Timer();
    const QImage after = form.grab().toImage();

    QList<QRect> cells;
    for (int position = 1; position <= 20; ++position)
        cells << CreditCell(form, position);
    for (int k = 1; k <= RowCount; ++k)
        cells << RowNumberCell(form, k);
    // Drawn on the surface, whether or not a control hides it.
    QRegion drawn;
    for (const QRect &cell : cells) {
        QVERIFY2(Recorded(form.Canvas(), cell), qPrintable(QStringLiteral("at %1, %2").arg(cell.x()).arg(cell.y())));
        drawn += cell;
    }

    const QRegion visible = drawn - ControlsRegion(form);
    QCOMPARE(before.size(), after.size());
    const qreal ratio = after.devicePixelRatio();
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y) && !visible.contains(QPoint(int(x / ratio), int(y / ratio))))
                QFAIL(qPrintable(
                    QStringLiteral("changed outside the free strips at device pixel (%1, %2)").arg(x).arg(y)));
}

void TestDecorations::aTickRepaintsOnlyItsCells_data()
{
    QTest::addColumn<bool>("rowNumbers");

    QTest::addRow("credit step") << false;
    QTest::addRow("row numbers") << true;
}

void TestDecorations::aTickRepaintsOnlyItsCells()
{
    QFETCH(bool, rowNumbers);

    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The first showing's paint and the real ticks so far are out of the way.
    QCoreApplication::sendPostedEvents(&form, QEvent::UpdateRequest);
    const int position = form.CreditPos() % 20 + 1;

    PaintWatcher watcher(form);
    QRegion cells;
    if (rowNumbers) {
        form.Timer1Timer();
        for (int k = 1; k <= RowCount; ++k)
            cells += RowNumberCell(form, k);
    } else {
        form.Timer2Timer();
        cells += CreditCell(form, position);
    }
    QCoreApplication::sendPostedEvents(&form, QEvent::UpdateRequest);

    QVERIFY(!watcher.painted.isEmpty());
    QCOMPARE(watcher.painted - cells, QRegion());
}

void TestDecorations::aTextReplacesWhatItCovers_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("kept");

    QTest::addRow("a blank clears its cell") << "8"
                                             << " " << 1;
    QTest::addRow("a wider text covers the narrower") << "1"
                                                      << "88" << 1;
    QTest::addRow("a narrower text leaves the rest showing") << "88"
                                                             << "1" << 2;
}

void TestDecorations::aTextReplacesWhatItCovers()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, kept);

    // A blank covers a digit only when the two are as wide.
    if (second.trimmed().isEmpty() && OnlyRegisteredFonts())
        QSKIP("no fixed-pitch face among the registered fonts");
    SurfaceWindow window;
    TDrawingSurface &canvas = window.canvas;
    // Every character the same width, the blank too, as in the credit.
    canvas.SetFontName(QStringLiteral("Courier New"));
    canvas.SetFontColor(Qt::black);
    canvas.TextOut(10, 10, first);
    canvas.SetFontColor(Qt::red);
    canvas.TextOut(10, 10, second);

    QCOMPARE(int(canvas.Drawn().size()), kept);
    const QImage image = window.grab().toImage();
    const QColor background(Qt::white);
    const QRect secondCells(QPoint(10, 10), canvas.TextExtent(second));
    const QRect firstCells(QPoint(10, 10), canvas.TextExtent(first));
    // In the second text's cells only its own ink, if any.
    const QColor ink = Ink(image, secondCells, background);
    if (second.trimmed().isEmpty())
        QCOMPARE(ink, background);
    else
        QVERIFY2(IsInkOf(ink, Qt::red, background), qPrintable(ink.name()));
    // Beside them, what is left of the first.
    const QRect rest(QPoint(secondCells.right() + 1, firstCells.top()), firstCells.bottomRight());
    if (rest.isValid())
        QVERIFY(IsInkOf(Ink(image, rest, background), Qt::black, background));
}

void TestDecorations::recordStaysBounded()
{
    // What the resident size does over the same ticks is measured in bench/bench_memory.
    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    // Warm up: the record, the font caches and the paint path exist afterwards.
    for (int step = 0; step < 1000; ++step)
        form.Timer2Timer();
    form.Timer1Timer();
    QCoreApplication::processEvents();
    const size_t recorded = form.Canvas().Drawn().size();

    for (int round = 0; round < 100; ++round) {
        for (int step = 0; step < 1000; ++step)
            form.Timer2Timer();
        form.Timer1Timer();
        QCoreApplication::processEvents();
    }

    // 20 credit characters and 22 numbers: each place drawn at holds one text.
    QCOMPARE(recorded, size_t(20 + RowCount));
    QCOMPARE(form.Canvas().Drawn().size(), recorded);
}

void TestDecorations::ticksGoOnWhileABoxIsOpen()
{
    // No WindowFixture: its closer would shut the box before a tick could come.
    DataDirectory data;
    RandomSource random(&WindowFixture::FixedClock);
    TForm1 form(random);
    form.show();

    // Closes the notice once the credit has moved twice inside the box's own loop,
    // or after five seconds whatever happened.
    QString noticeText;
    int positionAtOpening = -1;
    int positionAtClosing = -1;
    QDeadlineTimer deadline(5000);
    QTimer closer;
    closer.setInterval(5);
    connect(&closer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (positionAtOpening < 0) {
            positionAtOpening = form.CreditPos();
            noticeText = box->text();
        }
        const int moved = (form.CreditPos() - positionAtOpening + 20) % 20;
        if (moved >= 2 || deadline.hasExpired()) {
            positionAtClosing = form.CreditPos();
            box->button(QMessageBox::Ok)->click();
        }
    });
    closer.start();

    form.Button1->click(); // no check yet: the notice opens
    closer.stop();

    QCOMPARE(noticeText, QStringLiteral("Nebyl proveden test"));
    QVERIFY(positionAtOpening >= 0);
    QVERIFY((positionAtClosing - positionAtOpening + 20) % 20 >= 2);
}

WINDOW_TEST_MAIN(TestDecorations)

#include "tst_decorations.moc"
