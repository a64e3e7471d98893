// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"
#include "WindowPlacement.h"
#include "WindowFrameX11.h"
#include "WindowTestMain.h"

#include <QGroupBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyle>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <algorithm>
#include <array>
#include <cstdint>

// Where the window opens: the frame a window manager states, trusted only when sane, the
// frame's place on the desktop and in the room a window manager leaves, and a client area
// that scrolls where the screen is smaller than the window.
class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void statedFrame_data();
    void statedFrame();
    void frameOnTheDesktop_data();
    void frameOnTheDesktop();
    void smallScreenScrolls();
    void largeScreenDoesNotScroll();
    void formOnASmallScreen_data();
    void formOnASmallScreen();
    void barsUnderRightToLeft();
    void wheelOverAnAnswerBox_data();
    void wheelOverAnAnswerBox();
    void wheelScrollsInProportion_data();
    void wheelScrollsInProportion();
    void wheelOverTheForm();
};

using Extents = std::array<std::uint32_t, 4>;
Q_DECLARE_METATYPE(Extents)

void TestPlacement::statedFrame_data()
{
    QTest::addColumn<Extents>("extents"); // left, right, top, bottom, as _NET_FRAME_EXTENTS
    QTest::addColumn<double>("devicePixelRatio");
    QTest::addColumn<QRect>("client");

    const auto wrapped = [](std::int64_t value) { return std::uint32_t(value); };
    // A 800 x 600 frame centred on 1280 x 1024 stands at (240, 212).
    QTest::addRow("no frame") << Extents{0, 0, 0, 0} << 1.0 << QRect(240, 212, 800, 600);
    QTest::addRow("ordinary frame") << Extents{1, 1, 20, 1} << 1.0 << QRect(241, 232, 798, 579);
    QTest::addRow("counted in device pixels") << Extents{2, 2, 40, 2} << 2.0 << QRect(241, 232, 798, 579);
    QTest::addRow("-100 on each side") << Extents{wrapped(-100), wrapped(-100), wrapped(-100), wrapped(-100)} << 1.0
                                       << QRect(240, 212, 800, 600);
    QTest::addRow("-100 on one side") << Extents{1, 1, wrapped(-100), 1} << 1.0 << QRect(240, 212, 800, 600);
    QTest::addRow("5000 on each side") << Extents{5000, 5000, 5000, 5000} << 1.0 << QRect(240, 212, 800, 600);
    QTest::addRow("2^31 on each side") << Extents{1u << 31, 1u << 31, 1u << 31, 1u << 31} << 1.0
                                       << QRect(240, 212, 800, 600);
    QTest::addRow("2^31 - 1 on each side")
        << Extents{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff} << 1.0 << QRect(240, 212, 800, 600);
    QTest::addRow("2^32 - 1 on each side")
        << Extents{0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff} << 1.0 << QRect(240, 212, 800, 600);
    QTest::addRow("sides as wide as the screen") << Extents{640, 640, 0, 0} << 1.0 << QRect(240, 212, 800, 600);
    QTest::addRow("sides just narrower than the screen") << Extents{100, 100, 0, 0} << 1.0 << QRect(340, 212, 600, 600);
}

void TestPlacement::statedFrame()
{
    QFETCH(Extents, extents);
    QFETCH(double, devicePixelRatio);
    QFETCH(QRect, client);

    const QRect desktop(0, 0, 1280, 1024);
    const std::uint32_t sides[4] = {extents[0], extents[1], extents[2], extents[3]};
    const QMargins frame = SaneFrame(FrameFromExtents(sides, devicePixelRatio), desktop.size());
    QCOMPARE(ClientGeometry(FirstFrameGeometry(desktop, desktop, QSize(800, 600), 16), frame), client);
}

void TestPlacement::frameOnTheDesktop_data()
{
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("frame");

    // A vertical scroll bar 16 pixels wide.
    QTest::addRow("large screen") << QRect(0, 0, 1280, 1024) << QRect(0, 0, 1280, 1024) << QRect(240, 212, 800, 600);
    QTest::addRow("panel below, room enough")
        << QRect(0, 0, 1280, 1024) << QRect(0, 0, 1280, 994) << QRect(240, 212, 800, 600);
    QTest::addRow("screen exactly the window")
        << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
    // Only the height cut: wider by the bar, which then takes no width from the layout.
    QTest::addRow("low screen") << QRect(0, 0, 1024, 576) << QRect(0, 0, 1024, 576) << QRect(104, 0, 816, 576);
    QTest::addRow("low screen, panel below")
        << QRect(0, 0, 1024, 576) << QRect(0, 0, 1024, 550) << QRect(104, 0, 816, 550);
    QTest::addRow("low screen, panel above")
        << QRect(0, 0, 1024, 576) << QRect(0, 26, 1024, 550) << QRect(104, 26, 816, 550);
    QTest::addRow("low screen, room for half the bar")
        << QRect(0, 0, 808, 500) << QRect(0, 0, 808, 500) << QRect(0, 0, 808, 500);
    QTest::addRow("low screen, a panel on the right leaves no room for the bar")
        << QRect(0, 0, 1024, 576) << QRect(0, 0, 800, 576) << QRect(0, 0, 800, 576);
    QTest::addRow("small screen") << QRect(0, 0, 640, 480) << QRect(0, 0, 640, 480) << QRect(0, 0, 640, 480);
    QTest::addRow("scaled twice on full HD")
        << QRect(0, 0, 960, 540) << QRect(0, 0, 960, 540) << QRect(72, 0, 816, 540);
    QTest::addRow("panel on the right of a centred place")
        << QRect(0, 0, 1000, 700) << QRect(0, 0, 850, 700) << QRect(50, 50, 800, 600);
    QTest::addRow("two monitors") << QRect(-1280, 0, 3200, 1024) << QRect(-1280, 0, 3200, 1024)
                                  << QRect(-80, 212, 800, 600);
}

void TestPlacement::frameOnTheDesktop()
{
    QFETCH(QRect, desktop);
    QFETCH(QRect, available);
    QFETCH(QRect, frame);
    QCOMPARE(FirstFrameGeometry(desktop, available, QSize(800, 600), 16), frame);
}

namespace {

// A window laid out larger than the screen, with a button in its far corner and an answer
// box near its start.
struct LargeLayout
{
    QStringListModel items{
        {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third"), QStringLiteral("fourth")}};
    QWidget window;
    // First in the focus chain, so the window opens on it.
    QPushButton *start = new QPushButton(QStringLiteral("start"), &window);
    QPushButton *corner = new QPushButton(QStringLiteral("corner"), &window);
    TAnswerBox *box = new TAnswerBox(&items, &window);
    QPoint origin;
    int originsHeard = 0;

    explicit LargeLayout(QSize layout)
    {
        start->setGeometry(10, 10, 80, 25);
        corner->setGeometry(layout.width() - 90, layout.height() - 35, 80, 25);
        box->setGeometry(10, 50, 121, 21);
        ShowPlaced(
            window, layout, [this] { window.show(); },
            [this](QPoint now) {
                origin = now;
                ++originsHeard;
            });
    }

    QScrollBar *Bar(Qt::Orientation orientation) const
    {
        for (QScrollBar *bar : window.findChildren<QScrollBar *>())
            if (bar->orientation() == orientation && bar->isVisible())
                return bar;
        return nullptr;
    }

    // The part of the client area not taken by the scroll bars.
    QRect Shown() const
    {
        const QScrollBar *vertical = Bar(Qt::Vertical);
        const QScrollBar *horizontal = Bar(Qt::Horizontal);
        return QRect(0, 0, window.width() - (vertical ? vertical->width() : 0),
                     window.height() - (horizontal ? horizontal->height() : 0));
    }
};

// Turns the wheel with the pointer at `at` of the window, as the platform does: the control under
// the pointer has the event first, and what it leaves goes on to the controls around it.
void TurnWheel(QWidget &window, QPoint at, QPoint angleDelta, QPoint pixelDelta = QPoint())
{
    QWheelEvent wheel(QPointF(at), QPointF(window.mapToGlobal(at)), pixelDelta, angleDelta, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Handed to notify, as QtTest hands its key events: sendEvent would take the mark off.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(window.windowHandle(), &wheel);
}

// Where the form lays out its group boxes: the inputs' and the answers'.
constexpr QPoint GroupBox1InLayout(13, 6);
constexpr QPoint GroupBox3InLayout = GroupBox1InLayout + QPoint(126, 0);

// The client area's own scroll bar, where it shows.
QScrollBar *ClientBar(const QWidget &window, Qt::Orientation orientation)
{
    for (QScrollBar *found : window.findChildren<QScrollBar *>(Qt::FindDirectChildrenOnly))
        if (found->orientation() == orientation && found->isVisible())
            return found;
    return nullptr;
}

} // namespace

void TestPlacement::smallScreenScrolls()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    LargeLayout layout(screen.size() + QSize(300, 200));
    QVERIFY(QTest::qWaitForWindowExposed(&layout.window));

    // The window is as large as the screen allows and no larger.
    QCOMPARE(layout.window.frameGeometry().size(), screen.size());
    QVERIFY(screen.contains(layout.window.frameGeometry()));
    QVERIFY(layout.Bar(Qt::Vertical));
    QVERIFY(layout.Bar(Qt::Horizontal));
    QVERIFY(!layout.Shown().contains(layout.corner->geometry()));
    const QSize cornerSize = layout.corner->size();

    // The keyboard reaches the far corner, and the client area follows it there.
    layout.start->setFocus();
    layout.corner->setFocus();
    QVERIFY(layout.Shown().contains(layout.corner->geometry()));
    QCOMPARE(layout.corner->size(), cornerSize);
    QVERIFY(layout.originsHeard > 0);
    // The drawing on the client area moved with the controls.
    const QPoint cornerInLayout(screen.width() + 300 - 90, screen.height() + 200 - 35);
    QCOMPARE(layout.origin, layout.corner->pos() - cornerInLayout);
    // Controls keep their places relative to one another.
    QCOMPARE(layout.corner->pos() - layout.start->pos(),
             QPoint(screen.width() + 300 - 90 - 10, screen.height() + 200 - 35 - 10));

    // And back to the beginning.
    layout.start->setFocus();
    QVERIFY(layout.Shown().contains(layout.start->geometry()));
    QCOMPARE(layout.start->pos() - layout.origin, QPoint(10, 10));
}

void TestPlacement::largeScreenDoesNotScroll()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    LargeLayout layout(screen.size() - QSize(100, 100));
    QVERIFY(QTest::qWaitForWindowExposed(&layout.window));
    QCOMPARE(layout.window.frameGeometry().size(), screen.size() - QSize(100, 100));
    QVERIFY(!layout.Bar(Qt::Vertical));
    QVERIFY(!layout.Bar(Qt::Horizontal));
    QVERIFY(layout.Shown().contains(layout.corner->geometry()));
}

void TestPlacement::formOnASmallScreen_data()
{
    QTest::addColumn<QString>("styleSheet");

    QTest::addRow("the application's style") << QString();
    // Sized apart from other widgets: the window's width must follow the bar's own.
    QTest::addRow("a style sheet's wider scroll bars")
        << QStringLiteral("QScrollBar:vertical { width: 30px; } QScrollBar:horizontal { height: 30px; }");
}

// The drill's window on a screen smaller than itself (run with such screens: 640 x 480, and
// full HD at twice the size, lower than the window but wide enough).
void TestPlacement::formOnASmallScreen()
{
    QFETCH(QString, styleSheet);

    const QRect screen = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    if (screen.height() >= 600)
        QSKIP("the screen holds the whole window");
    qApp->setStyleSheet(styleSheet);
    const auto plainAgain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // As high as the screen, and wider than the window by the vertical bar where the screen
    // allows, so that no horizontal bar is needed.
    // Asked of a scroll bar, as a style sheet answers it.
    const int barWidth = [&form] {
        const QScrollBar probe(Qt::Vertical, &form);
        return probe.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &probe);
    }();
    const int width = std::min(800 + barWidth, screen.width());
    QCOMPARE(form.frameGeometry(),
             QRect(screen.left() + (screen.width() - width) / 2, screen.top(), width, screen.height()));

    const auto bar = [&form](Qt::Orientation orientation) { return ClientBar(form, orientation); };
    QScrollBar *vertical = bar(Qt::Vertical);
    QVERIFY(vertical);
    QCOMPARE(vertical->width(), barWidth);
    QCOMPARE(bar(Qt::Horizontal) == nullptr, screen.width() >= 800 + barWidth);
    const QRect shown(0, 0, form.width() - vertical->width(),
                      form.height() - (bar(Qt::Horizontal) ? bar(Qt::Horizontal)->height() : 0));
    const auto onScreen = [&form, &shown](const QWidget *control) {
        return shown.contains(QRect(control->mapTo(&form, QPoint(0, 0)), control->size()));
    };
    QVERIFY(!onScreen(form.Button1));

    // The keyboard reaches the buttons below the screen's edge, and they come into view.
    const QRect buttonBefore = form.Button1->geometry();
    form.Button1->setFocus();
    QVERIFY(onScreen(form.Button1));
    QVERIFY(vertical->value() > 0);
    QCOMPARE(form.Button1->size(), buttonBefore.size());
    // Everything moved together: the last row stays where it was against the button.
    QCOMPARE(form.Button1->pos() - form.GroupBox1->pos(), buttonBefore.topLeft() - GroupBox1InLayout);

    // The row numbers are drawn where their rows now stand.
    form.Timer1->stop();
    form.Timer2->stop();
    form.Timer1Timer();
    QCoreApplication::sendPostedEvents(&form, QEvent::UpdateRequest);
    const QImage image = form.grab().toImage();
    const QPoint row22 = form.Edit(24)->mapTo(&form, QPoint(0, 0));
    // Row k's number stands at (0, 24 k) of the layout, two pixels below its row's fields.
    const QRect numberCell(QPoint(0, row22.y() + 2), QSize(12, 12));
    QVERIFY(shown.contains(numberCell));
    bool inked = false;
    for (int y = numberCell.top(); y <= numberCell.bottom(); ++y)
        for (int x = numberCell.left(); x <= numberCell.right(); ++x)
            inked = inked || QColor(image.pixel(QPoint(x, y) * image.devicePixelRatio())).lightness() < 100;
    QVERIFY2(inked, "row 22's number is not drawn beside its row");

    // The credit stands below the rows of the form as laid out, not where the cut window's
    // bottom would put it, among the answers.
    vertical->setValue(vertical->maximum());
    if (bar(Qt::Horizontal))
        bar(Qt::Horizontal)->setValue(0);
    const QPoint origin = form.GroupBox3->pos() - GroupBox3InLayout;
    const std::vector<TDrawingSurface::TDrawnText> numbers = form.Canvas().Drawn();
    for (int step = 0; step < 20; ++step)
        form.Timer2Timer();
    int credit = 0;
    for (const TDrawingSurface::TDrawnText &drawn : form.Canvas().Drawn()) {
        if (std::find(numbers.begin(), numbers.end(), drawn) != numbers.end())
            continue;
        ++credit;
        QCOMPARE(drawn.Cells.top(), 600 - 48);
        QVERIFY2(!drawn.Cells.translated(origin).intersects(form.GroupBox3->geometry()), qPrintable(drawn.Text()));
    }
    QCOMPARE(credit, 20);
}

// Under a right-to-left language the layout is not mirrored, and neither are its bars: the
// arrow at the right end moves the view to the right.
void TestPlacement::barsUnderRightToLeft()
{
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    const auto leftToRightAgain = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
    const QRect screen = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    LargeLayout layout(screen.size() + QSize(300, 200));
    QVERIFY(QTest::qWaitForWindowExposed(&layout.window));
    QScrollBar *horizontal = ClientBar(layout.window, Qt::Horizontal);
    QVERIFY(horizontal);
    QCOMPARE(horizontal->value(), 0);

    const QPoint rightArrow(horizontal->width() - horizontal->height() / 2, horizontal->height() / 2);
    QTest::mouseClick(horizontal, Qt::LeftButton, {}, rightArrow);
    QCOMPARE(horizontal->value(), horizontal->singleStep());
    QCOMPARE(layout.start->x(), 10 - horizontal->singleStep());
}

void TestPlacement::wheelOverAnAnswerBox_data()
{
    QTest::addColumn<bool>("scrolled");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QPoint>("angleDelta"); // down, as y < 0
    QTest::addColumn<QPoint>("pixelDelta");
    QTest::addColumn<int>("turns");
    QTest::addColumn<int>("steps"); // items the box moves down the list

    const QPoint notch(0, -120);
    QTest::addRow("unfocused box, the client area scrolls") << true << false << notch << QPoint() << 1 << 0;
    QTest::addRow("unfocused box, nothing to scroll") << false << false << notch << QPoint() << 1 << 0;
    // The box the student works in takes the wheel, as any drop-down does: it changes the
    // answer it was given focus for, and the view stays.
    QTest::addRow("focused box, the client area scrolls") << true << true << notch << QPoint() << 1 << 1;
    QTest::addRow("focused box, nothing to scroll") << false << true << notch << QPoint() << 1 << 1;
    // One item a notch, however the device divides it.
    QTest::addRow("focused box, an eighth of a notch (fine wheel)")
        << true << true << QPoint(0, -15) << QPoint() << 1 << 0;
    QTest::addRow("focused box, eight eighths") << true << true << QPoint(0, -15) << QPoint() << 8 << 1;
    QTest::addRow("focused box, 7 pixels (touchpad)") << true << true << QPoint(0, -7) << QPoint(0, -7) << 1 << 0;
    QTest::addRow("focused box, two notches at once") << false << true << QPoint(0, -240) << QPoint() << 1 << 2;
}

void TestPlacement::wheelOverAnAnswerBox()
{
    QFETCH(bool, scrolled);
    QFETCH(bool, focused);
    QFETCH(QPoint, angleDelta);
    QFETCH(QPoint, pixelDelta);
    QFETCH(int, turns);
    QFETCH(int, steps);

    const QRect screen = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    LargeLayout layout(scrolled ? screen.size() + QSize(300, 600) : screen.size() - QSize(100, 100));
    layout.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&layout.window));
    QScrollBar *vertical = ClientBar(layout.window, Qt::Vertical);
    QCOMPARE(vertical != nullptr, scrolled);
    layout.box->setCurrentIndex(1);
    (focused ? static_cast<QWidget *>(layout.box) : layout.start)->setFocus();
    QCOMPARE(layout.box->hasFocus(), focused);

    const QPoint overTheBox = layout.box->geometry().center();
    for (int turn = 0; turn < turns; ++turn)
        TurnWheel(layout.window, overTheBox, angleDelta, pixelDelta);

    QCOMPARE(layout.box->currentIndex(), 1 + steps);
    QCOMPARE(layout.box->ChosenIndex(), 1 + steps);
    // A box under the pointer is not focused by the wheel.
    QCOMPARE(layout.box->hasFocus(), focused);
    if (vertical)
        QCOMPARE(vertical->value(), focused ? 0 : QApplication::wheelScrollLines() * vertical->singleStep());
}

void TestPlacement::wheelScrollsInProportion_data()
{
    QTest::addColumn<QPoint>("angleDelta");
    QTest::addColumn<QPoint>("pixelDelta");
    QTest::addColumn<int>("turns");
    QTest::addColumn<QPoint>("moved"); // by the horizontal and the vertical bar, in pixels

    // A wheel's notch (120) moves as many lines as the desktop sets, each 24 pixels.
    const int notch = QApplication::wheelScrollLines() * 24;
    QTest::addRow("a notch down") << QPoint(0, -120) << QPoint() << 1 << QPoint(0, notch);
    QTest::addRow("a notch up") << QPoint(0, 120) << QPoint() << 1 << QPoint(0, -notch);
    QTest::addRow("an eighth of a notch down (fine wheel)") << QPoint(0, -15) << QPoint() << 1 << QPoint(0, notch / 8);
    QTest::addRow("an eighth of a notch up") << QPoint(0, 15) << QPoint() << 1 << QPoint(0, -notch / 8);
    QTest::addRow("a 120th of a notch, 120 times: parts of a pixel add up")
        << QPoint(0, -1) << QPoint() << 120 << QPoint(0, notch);
    QTest::addRow("7 pixels down (touchpad)") << QPoint(0, -7) << QPoint(0, -7) << 1 << QPoint(0, 7);
    QTest::addRow("7 pixels up") << QPoint(0, 7) << QPoint(0, 7) << 1 << QPoint(0, -7);
    QTest::addRow("pixels count where the device gives both") << QPoint(0, -120) << QPoint(0, -7) << 1 << QPoint(0, 7);
    QTest::addRow("a notch sideways") << QPoint(-120, 0) << QPoint() << 1 << QPoint(notch, 0);
    QTest::addRow("7 pixels sideways") << QPoint(-7, 0) << QPoint(-7, 0) << 1 << QPoint(7, 0);
}

void TestPlacement::wheelScrollsInProportion()
{
    QFETCH(QPoint, angleDelta);
    QFETCH(QPoint, pixelDelta);
    QFETCH(int, turns);
    QFETCH(QPoint, moved);

    const QRect screen = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    LargeLayout layout(screen.size() + QSize(1000, 1000));
    QVERIFY(QTest::qWaitForWindowExposed(&layout.window));
    QScrollBar *horizontal = ClientBar(layout.window, Qt::Horizontal);
    QScrollBar *vertical = ClientBar(layout.window, Qt::Vertical);
    QVERIFY(horizontal && vertical);
    // From the middle, so that the view can move either way.
    horizontal->setValue(horizontal->maximum() / 2);
    vertical->setValue(vertical->maximum() / 2);
    const QPoint before(horizontal->value(), vertical->value());
    const QPoint originBefore = layout.start->pos();

    // Over no control, so that the window has the event first.
    const QPoint empty(layout.window.width() / 2, layout.window.height() / 2);
    QVERIFY(!layout.window.childAt(empty));
    for (int turn = 0; turn < turns; ++turn)
        TurnWheel(layout.window, empty, angleDelta, pixelDelta);

    QCOMPARE(QPoint(horizontal->value(), vertical->value()) - before, moved);
    // The controls moved the other way.
    QCOMPARE(layout.start->pos() - originBefore, -moved);
}

// The drill's own window: the wheel over a row's answer box, the box not focused.
void TestPlacement::wheelOverTheForm()
{
    WindowFixture fixture;
    QVERIFY(fixture.BuildActive());
    TForm1 &form = *fixture.form;
    form.Edit(3)->setFocus();
    TAnswerBox *box = form.ComboBox(7);
    const QString prompt = box->currentText();
    QScrollBar *vertical = ClientBar(form, Qt::Vertical);
    const int before = vertical ? vertical->value() : 0;

    for (int turn = 0; turn < 3; ++turn)
        TurnWheel(form, box->mapTo(&form, box->rect().center()), QPoint(0, -120));

    QCOMPARE(box->currentText(), prompt);
    QCOMPARE(box->ChosenIndex(), -1);
    QVERIFY(!box->hasFocus());
    // Where the screen is lower than the window, the view moved down instead.
    if (vertical)
        QVERIFY2(vertical->value() > before, "the view did not scroll");
}

WINDOW_TEST_MAIN(TestPlacement)
#include "tst_placement.moc"
