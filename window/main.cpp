// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"
#include "RandomSource.h"
#include "TForm1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Seeded before anything else runs, so the first test differs from start to start.
    RandomSource random;
    random.ReseedFromClock();

    QApplication application(argc, argv);
    SetUpApplication();

    TForm1 form(random);
    form.show();
    return application.exec();
}
