// SPDX-License-Identifier: GPL-3.0-or-later
// A Qt window with nothing in it and nothing done about its place: what a window manager
// makes of any Qt program, as the yardstick for how soon the drill's window is mapped.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Plain window"));
    window.resize(800, 600);
    window.show();
    return application.exec();
}
