// SPDX-License-Identifier: GPL-3.0-or-later
// Times a program from its start to the first frame it paints on the X display:
// it watches the root window for the program's top-level window to be mapped, then
// waits for the first damage to that window. Runs each program alternately and
// prints the median of each, and the first one's share of the second's.
//
//   startup_probe RUNS WORKDIR PROGRAM YARDSTICK

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsToFirstFrame(Display *display, int damageEvent, const char *workdir, const char *program)
{
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(workdir) != 0)
            _exit(127);
        execl(program, program, static_cast<char *>(nullptr));
        _exit(127);
    }

    Damage damage = 0;
    double elapsed = -1;
    while (elapsed < 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && !event.xmap.override_redirect && damage == 0) {
            damage = XDamageCreate(display, event.xmap.window, XDamageReportNonEmpty);
        } else if (damage != 0 && event.type == damageEvent + XDamageNotify) {
            elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        if (std::chrono::duration<double>(Clock::now() - start).count() > 30)
            break;
    }
    // The damage object goes with the window when the program ends.
    XSelectInput(display, root, NoEventMask);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    return elapsed;
}

// A window may be gone before its damage object is made; that run just waits for the next map.
int IgnoreXError(Display *, XErrorEvent *)
{
    return 0;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s RUNS WORKDIR PROGRAM YARDSTICK\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    Display *display = XOpenDisplay(nullptr);
    int damageEvent = 0;
    int damageError = 0;
    if (!display || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "needs an X display with the DAMAGE extension\n");
        return 2;
    }

    XSetErrorHandler(IgnoreXError);

    std::vector<double> program;
    std::vector<double> yardstick;
    // One unmeasured start of each fills the file cache.
    MillisecondsToFirstFrame(display, damageEvent, argv[2], argv[3]);
    MillisecondsToFirstFrame(display, damageEvent, argv[2], argv[4]);
    for (int run = 0; run < runs; ++run) {
        program.push_back(MillisecondsToFirstFrame(display, damageEvent, argv[2], argv[3]));
        yardstick.push_back(MillisecondsToFirstFrame(display, damageEvent, argv[2], argv[4]));
    }
    const double programMedian = Median(program);
    const double yardstickMedian = Median(yardstick);
    std::printf("%s: %.1f ms to the first frame (median of %d)\n", argv[3], programMedian, runs);
    std::printf("%s: %.1f ms to the first frame (median of %d)\n", argv[4], yardstickMedian, runs);
    std::printf("ratio: %.2f\n", programMedian / yardstickMedian);
    XCloseDisplay(display);
    return programMedian > 0 && yardstickMedian > 0 ? 0 : 1;
}
