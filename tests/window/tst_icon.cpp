// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowTestMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// The window's icon: from the installed icon theme at every size it has, else the one
// built in. The built-in one is a resource compiled into a static library, which is easy
// to lose at link time without any error: only an empty icon would show it.
class TestIcon : public QObject
{
    Q_OBJECT

private slots:
    void builtInIconHasSize_data();
    void builtInIconHasSize();
    void themeIconAtEverySize_data();
    void themeIconAtEverySize();
    // The theme's index is read only after the first frame, so that it does not delay it.
    void themeIconOnceShown();
    void themeIconWithoutExposure();
};

namespace {

// Mostly opaque: a real drawing, not an empty placeholder.
bool IsDrawn(const QImage &image)
{
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) == 255;
    return opaque > image.width() * image.height() / 4;
}

// An icon theme as the package installs it, in folder, made the desktop's theme.
void InstallIconTheme(const QTemporaryDir &folder)
{
    const QString theme = folder.filePath(QStringLiteral("hicolor"));
    QVERIFY(QDir().mkpath(theme));
    QString directories;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString sizeFolder = QStringLiteral("%1x%1/apps").arg(size);
        directories += (directories.isEmpty() ? QString() : QStringLiteral(",")) + sizeFolder;
        QVERIFY(QDir(theme).mkpath(sizeFolder));
        QVERIFY(QFile::copy(QStringLiteral(TYVOREL_ICON_DIR "/tyvorel-%1.png").arg(size),
                            theme + QStringLiteral("/%1/tyvorel.png").arg(sizeFolder)));
    }
    QFile index(theme + QStringLiteral("/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Hicolor\nDirectories=" + directories.toUtf8() + "\n");
    for (int size : {16, 32, 48, 64, 128, 256})
        index.write(QStringLiteral("\n[%1x%1/apps]\nSize=%1\nType=Fixed\n").arg(size).toUtf8());
    index.close();
    // A desktop whose icon theme is the one every other theme falls back to.
    QIcon::setThemeSearchPaths({folder.path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));
}

} // namespace

void TestIcon::builtInIconHasSize_data()
{
    QTest::addColumn<int>("side");
    QTest::addRow("16 px, title bar") << 16;
    QTest::addRow("32 px, task bar") << 32;
}

void TestIcon::builtInIconHasSize()
{
    QFETCH(int, side);
    // No icon theme holds the program's icon here.
    QIcon::setThemeSearchPaths({});
    const QIcon icon = ProgramIcon();
    QVERIFY(icon.availableSizes().contains(QSize(side, side)));
    const QImage image = icon.pixmap(QSize(side, side), 1.0).toImage();
    QCOMPARE(image.size(), QSize(side, side));
    QVERIFY2(IsDrawn(image), "the icon is mostly transparent");
}

void TestIcon::themeIconAtEverySize_data()
{
    QTest::addColumn<int>("side");
    for (int side : {16, 32, 48, 64, 128, 256})
        QTest::addRow("%d px", side) << side;
}

void TestIcon::themeIconAtEverySize()
{
    QFETCH(int, side);
    QTemporaryDir icons;
    InstallIconTheme(icons);

    const QIcon icon = ProgramIcon();
    QCOMPARE(icon.name(), QStringLiteral("tyvorel"));
    QVERIFY(icon.availableSizes().contains(QSize(side, side)));
    const QImage image = icon.pixmap(QSize(side, side), 1.0).toImage();
    QCOMPARE(image.size(), QSize(side, side));
    QVERIFY2(IsDrawn(image), "the icon is mostly transparent");
}

void TestIcon::themeIconOnceShown()
{
    QTemporaryDir icons;
    InstallIconTheme(icons);
    SetUpApplication();
    QVERIFY(QApplication::windowIcon().name().isEmpty());

    QWidget window;
    window.show();
    TakeThemeIconOnceShown(window);
    QVERIFY(QApplication::windowIcon().name().isEmpty());
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(QApplication::windowIcon().name(), QStringLiteral("tyvorel"));
    QCOMPARE(window.windowIcon().name(), QStringLiteral("tyvorel"));
}

void TestIcon::themeIconWithoutExposure()
{
    QTemporaryDir icons;
    InstallIconTheme(icons);
    SetUpApplication();

    // A window that starts minimised is never exposed; its icon still comes from the theme.
    QWidget window;
    window.winId(); // the platform window, never shown
    TakeThemeIconOnceShown(window);
    QVERIFY(QApplication::windowIcon().name().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::windowIcon().name(), QStringLiteral("tyvorel"), 5000);
}

WINDOW_TEST_MAIN(TestIcon)

#include "tst_icon.moc"
