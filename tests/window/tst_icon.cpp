// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowTestMain.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QtTest>

// The window icon comes from a resource compiled into a static library, which is easy to
// lose at link time without any error: only an empty icon would show it.
class TestIcon : public QObject
{
    Q_OBJECT

private slots:
    void windowIconHasSize_data()
    {
        QTest::addColumn<int>("side");
        QTest::addRow("16 px, title bar") << 16;
        QTest::addRow("32 px, task bar") << 32;
    }

    void windowIconHasSize()
    {
        QFETCH(int, side);
        const QIcon icon = QApplication::windowIcon();
        QVERIFY(icon.availableSizes().contains(QSize(side, side)));

        const QImage image = icon.pixmap(QSize(side, side), 1.0).toImage();
        QCOMPARE(image.size(), QSize(side, side));
        int opaque = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                opaque += qAlpha(image.pixel(x, y)) == 255;
        QVERIFY2(opaque > side * side / 4, "the icon is mostly transparent");
    }
};

WINDOW_TEST_MAIN(TestIcon)

#include "tst_icon.moc"
