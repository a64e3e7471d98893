// SPDX-License-Identifier: GPL-3.0-or-later
// Whether memory stays flat over a long session: the resident size after a warm-up of check
// and new-test pairs, and again after 1,000 more, each pair painted as the student sees it;
// then over 100,000 steps of the credit and 100 of the row numbers, about three hours of the
// decorations, which should grow it by less than a megabyte (keeping every step, however
// small, would pass that).
//   QT_QPA_PLATFORM=offscreen bench/bench_memory [pairs]
#include "Application.h"
#include "BenchData.h"
#include "Drill.h"
#include "RandomSource.h"
#include "TForm1.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// VmRSS of /proc/self/status, in kilobytes.
long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    SetUpApplication();
    const int pairs = argc > 1 ? std::stoi(argv[1]) : 1000;

    BenchData data;
    RandomSource random;
    random.ReseedFromClock();
    TForm1 form(random);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    const auto pair = [&] {
        form.Button2->click();
        QCoreApplication::processEvents();
        form.Button1->click();
        QCoreApplication::processEvents();
    };
    for (int round = 0; round < 100; ++round)
        pair();
    const long warm = ResidentKilobytes();
    for (int round = 0; round < pairs; ++round)
        pair();
    const long after = ResidentKilobytes();
    std::printf("resident after warm-up: %ld KB, after %d more check/new-test pairs: %ld KB, growth %ld KB\n", warm,
                pairs, after, after - warm);

    const auto ticks = [&] {
        for (int step = 0; step < 1000; ++step)
            form.Timer2Timer();
        form.Timer1Timer();
        QCoreApplication::processEvents();
    };
    ticks();
    const long ticking = ResidentKilobytes();
    for (int round = 0; round < 100; ++round)
        ticks();
    const long ticked = ResidentKilobytes();
    std::printf("resident before 100,000 credit steps: %ld KB, after: %ld KB, growth %ld KB (goal: under 1024 KB)\n",
                ticking, ticked, ticked - ticking);
    return ticked - ticking < 1024 ? 0 : 1;
}
