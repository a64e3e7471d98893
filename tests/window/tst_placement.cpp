// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"
#include "WindowPlacement.h"
#include "WindowTestMain.h"

#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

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
    void formOnASmallScreen();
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
    QCOMPARE(ClientGeometry(FirstFrameGeometry(desktop, desktop, QSize(800, 600)), frame), client);
}

void TestPlacement::frameOnTheDesktop_data()
{
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("frame");

    QTest::addRow("large screen") << QRect(0, 0, 1280, 1024) << QRect(0, 0, 1280, 1024) << QRect(240, 212, 800, 600);
    QTest::addRow("panel below, room enough")
        << QRect(0, 0, 1280, 1024) << QRect(0, 0, 1280, 994) << QRect(240, 212, 800, 600);
    QTest::addRow("screen exactly the window")
        << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
    QTest::addRow("low screen") << QRect(0, 0, 1024, 576) << QRect(0, 0, 1024, 576) << QRect(112, 0, 800, 576);
    QTest::addRow("low screen, panel below")
        << QRect(0, 0, 1024, 576) << QRect(0, 0, 1024, 550) << QRect(112, 0, 800, 550);
    QTest::addRow("low screen, panel above")
        << QRect(0, 0, 1024, 576) << QRect(0, 26, 1024, 550) << QRect(112, 26, 800, 550);
    QTest::addRow("small screen") << QRect(0, 0, 640, 480) << QRect(0, 0, 640, 480) << QRect(0, 0, 640, 480);
    QTest::addRow("scaled twice on full HD")
        << QRect(0, 0, 960, 540) << QRect(0, 0, 960, 540) << QRect(80, 0, 800, 540);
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
    QCOMPARE(FirstFrameGeometry(desktop, available, QSize(800, 600)), frame);
}

namespace {

// A window laid out larger than the screen, with a button in its far corner.
struct LargeLayout
{
    QWidget window;
    // First in the focus chain, so the window opens on it.
    QPushButton *start = new QPushButton(QStringLiteral("start"), &window);
    QPushButton *corner = new QPushButton(QStringLiteral("corner"), &window);
    QPoint origin;
    int originsHeard = 0;

    explicit LargeLayout(QSize layout)
    {
        start->setGeometry(10, 10, 80, 25);
        corner->setGeometry(layout.width() - 90, layout.height() - 35, 80, 25);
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

// The drill's window on a screen smaller than itself (run with such a screen: 640 x 480).
void TestPlacement::formOnASmallScreen()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    if (screen.height() >= 600)
        QSKIP("the screen holds the whole window");
    WindowFixture fixture;
    fixture.Build();
    TForm1 &form = *fixture.form;
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // As wide as it should be where the screen allows, as high as the screen.
    const int width = std::min(800, screen.width());
    QCOMPARE(form.frameGeometry(),
             QRect(screen.left() + (screen.width() - width) / 2, screen.top(), width, screen.height()));

    const auto bar = [&form](Qt::Orientation orientation) -> QScrollBar * {
        for (QScrollBar *found : form.findChildren<QScrollBar *>())
            if (found->orientation() == orientation && found->isVisible() && found->parentWidget() == &form)
                return found;
        return nullptr;
    };
    QScrollBar *vertical = bar(Qt::Vertical);
    QVERIFY(vertical);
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
    QCOMPARE(form.Button1->pos() - form.GroupBox1->pos(), buttonBefore.topLeft() - QPoint(13, 6));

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
}

WINDOW_TEST_MAIN(TestPlacement)
#include "tst_placement.moc"
