// SPDX-License-Identifier: GPL-3.0-or-later
// Times programs from their start to the first frame they paint on an X display.
// Each round starts every program once, one after the other (each round in a turned
// order), so a busy machine slows all of them alike; it prints each program's time,
// each one's ratio to the yardstick (the second program) in the same round, and the
// first program's ratio to each of the others.
//
//   startup_probe [--rounds N] [--timeout S] [--dump DIR] WORKDIR NAME=PROGRAM NAME=PROGRAM...
//
// A damage object made for a window that is already mapped reports the whole window at
// once, before the program has drawn anything. So the probe watches the damage of the
// whole screen from before each start, and reads the window back at each damage after it
// is mapped: the first painted frame is the first damage after which no pixel of the
// window still shows the desktop, which the probe paints in a colour no program here
// uses. --dump prints the events of the first round and writes each read-back as a PPM
// file, to see what the criterion sees (that round's times then include the writing).

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Program
{
    std::string name;
    std::string path;
    std::vector<double> milliseconds;    // one per round; negative when no frame came
    std::vector<double> cpuMilliseconds; // what its threads had run by then
};

// Time on a CPU so far of every thread the process still has.
double CpuMilliseconds(pid_t process)
{
    const std::string tasks = "/proc/" + std::to_string(process) + "/task";
    double nanoseconds = 0;
    if (DIR *directory = opendir(tasks.c_str())) {
        while (const dirent *task = readdir(directory)) {
            if (task->d_name[0] == '.')
                continue;
            if (FILE *file = std::fopen((tasks + "/" + task->d_name + "/schedstat").c_str(), "r")) {
                unsigned long long onCpu = 0;
                if (std::fscanf(file, "%llu", &onCpu) == 1)
                    nanoseconds += double(onCpu);
                std::fclose(file);
            }
        }
        closedir(directory);
    }
    return nanoseconds / 1e6;
}

struct Options
{
    int rounds = 21;
    double timeoutSeconds = 30;
    std::string dumpDir;
    std::string workdir;
    std::vector<Program> programs;
};

// A window read back through shared memory, so that looking costs the server little.
class ReadBack
{
public:
    ReadBack(Display *display, Window window) : m_display(display)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes))
            return;
        m_image = XShmCreateImage(display, attributes.visual, unsigned(attributes.depth), ZPixmap, nullptr, &m_segment,
                                  unsigned(attributes.width), unsigned(attributes.height));
        if (!m_image)
            return;
        m_segment.shmid =
            shmget(IPC_PRIVATE, size_t(m_image->bytes_per_line) * size_t(m_image->height), IPC_CREAT | 0600);
        m_segment.shmaddr = m_image->data = static_cast<char *>(shmat(m_segment.shmid, nullptr, 0));
        m_segment.readOnly = False;
        // Removed now, freed once both sides have let go of it.
        shmctl(m_segment.shmid, IPC_RMID, nullptr);
        if (m_segment.shmaddr == reinterpret_cast<char *>(-1) || !XShmAttach(display, &m_segment)) {
            m_segment.shmaddr = nullptr;
            return;
        }
        m_attached = true;
    }
    ~ReadBack()
    {
        if (m_attached)
            XShmDetach(m_display, &m_segment);
        if (m_segment.shmaddr)
            shmdt(m_segment.shmaddr);
        if (m_image) {
            m_image->data = nullptr;
            XDestroyImage(m_image);
        }
    }
    ReadBack(const ReadBack &) = delete;
    ReadBack &operator=(const ReadBack &) = delete;

    // How many of the window's pixels still show the desktop, counting all of them or
    // stopping at the first; nothing when the window cannot be read (gone, or off the screen).
    std::optional<long> DesktopPixels(Window window, unsigned long desktopPixel, bool countAll)
    {
        if (!m_attached || !XShmGetImage(m_display, window, m_image, 0, 0, AllPlanes))
            return std::nullopt;
        long desktop = 0;
        const unsigned long colourBits = m_image->red_mask | m_image->green_mask | m_image->blue_mask;
        for (int y = 0; y < m_image->height; ++y) {
            const char *line = m_image->data + ptrdiff_t(y) * m_image->bytes_per_line;
            for (int x = 0; x < m_image->width; ++x) {
                unsigned long pixel;
                if (m_image->bits_per_pixel == 32) {
                    std::uint32_t word;
                    std::memcpy(&word, line + 4 * x, 4);
                    pixel = word & colourBits;
                } else {
                    pixel = XGetPixel(m_image, x, y);
                }
                if (pixel == desktopPixel && ++desktop && !countAll)
                    return desktop;
            }
        }
        return desktop;
    }

    long PixelCount() const { return long(m_image->width) * m_image->height; }

    void WritePpm(const std::string &path) const
    {
        FILE *file = std::fopen(path.c_str(), "wb");
        if (!file)
            return;
        std::fprintf(file, "P6\n%d %d\n255\n", m_image->width, m_image->height);
        for (int y = 0; y < m_image->height; ++y)
            for (int x = 0; x < m_image->width; ++x) {
                const unsigned long pixel = XGetPixel(m_image, x, y);
                const unsigned char rgb[3] = {Channel(pixel, m_image->red_mask), Channel(pixel, m_image->green_mask),
                                              Channel(pixel, m_image->blue_mask)};
                std::fwrite(rgb, 1, 3, file);
            }
        std::fclose(file);
    }

private:
    static unsigned char Channel(unsigned long pixel, unsigned long mask)
    {
        if (mask == 0)
            return 0;
        const int shift = __builtin_ctzl(mask);
        return static_cast<unsigned char>(((pixel & mask) >> shift) * 255 / (mask >> shift));
    }

    Display *m_display;
    XImage *m_image = nullptr;
    XShmSegmentInfo m_segment{};
    bool m_attached = false;
};

class Probe
{
public:
    Probe(Display *display, int damageEvent) : m_display(display), m_damageEvent(damageEvent)
    {
        const Window root = DefaultRootWindow(display);
        // An odd green that neither Qt's palettes nor the credit's reds come near.
        XColor desktop{};
        desktop.red = 0x1200;
        desktop.green = 0xFE00;
        desktop.blue = 0x3400;
        desktop.flags = DoRed | DoGreen | DoBlue;
        XAllocColor(display, DefaultColormap(display, DefaultScreen(display)), &desktop);
        m_desktopPixel = desktop.pixel;
        XSetWindowBackground(display, root, desktop.pixel);
        XClearWindow(display, root);
        XSelectInput(display, root, SubstructureNotifyMask);
        // Damage to the root window is damage anywhere on the screen, so nothing a program
        // draws can come before the probe is watching; one event per rectangle drawn.
        m_damage = XDamageCreate(display, root, XDamageReportRawRectangles);
        XSync(display, False);
    }

    struct Result
    {
        double firstFrame = -1; // milliseconds from the start; negative when no frame came
        double cpu = -1;        // milliseconds its threads had run by then
    };

    Result Run(const Options &options, const Program &program, const std::string &dumpPrefix)
    {
        Discard();
        const Clock::time_point start = Clock::now();
        const pid_t child = fork();
        if (child == 0) {
            if (chdir(options.workdir.c_str()) != 0)
                _exit(127);
            execl(program.path.c_str(), program.path.c_str(), static_cast<char *>(nullptr));
            _exit(127);
        }

        Window window = 0;
        std::optional<ReadBack> readBack;
        double firstFrame = -1;
        double cpu = -1;
        int damages = 0;
        while (firstFrame < 0) {
            XEvent event;
            if (!NextEvent(event, start, options.timeoutSeconds))
                break;
            if (!dumpPrefix.empty())
                Describe(event, start);
            if (event.type == MapNotify && !event.xmap.override_redirect && window == 0) {
                window = event.xmap.window;
                readBack.emplace(m_display, window);
            } else if (event.type == DestroyNotify && event.xdestroywindow.window == window) {
                break;
            } else if (window != 0 && event.type == m_damageEvent + XDamageNotify) {
                const double at = MillisecondsSince(start);
                const std::optional<long> desktop =
                    readBack->DesktopPixels(window, m_desktopPixel, !dumpPrefix.empty());
                const double readBackDone = MillisecondsSince(start);
                const bool laterDamage = DamageQueued();
                ++damages;
                if (!dumpPrefix.empty() && desktop) {
                    const std::string path = dumpPrefix + "-" + std::to_string(damages) + ".ppm";
                    readBack->WritePpm(path);
                    std::printf("  %s: damage %d at %.1f ms, %.1f %% of the window shows the desktop\n", path.c_str(),
                                damages, at, 100.0 * double(*desktop) / double(readBack->PixelCount()));
                }
                if (desktop && *desktop == 0) {
                    // Drawing done before the read-back but after this damage has its own
                    // damage waiting: then the frame came at the latest when the read-back ended.
                    firstFrame = laterDamage ? readBackDone : at;
                    cpu = CpuMilliseconds(child);
                }
            }
        }
        readBack.reset();
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        WaitUntilGone(window);
        return {firstFrame, cpu};
    }

private:
    bool NextEvent(XEvent &event, Clock::time_point start, double timeoutSeconds)
    {
        while (!XPending(m_display)) {
            const double left = timeoutSeconds * 1000 - MillisecondsSince(start);
            if (left <= 0)
                return false;
            pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
            if (poll(&connection, 1, int(left) + 1) < 0 && errno != EINTR)
                return false;
        }
        XNextEvent(m_display, &event);
        return true;
    }

    void Describe(const XEvent &event, Clock::time_point start) const
    {
        const double at = MillisecondsSince(start);
        if (event.type == CreateNotify)
            std::printf("  %.1f ms: window 0x%lx created\n", at, event.xcreatewindow.window);
        else if (event.type == MapNotify)
            std::printf("  %.1f ms: window 0x%lx mapped\n", at, event.xmap.window);
        else if (event.type == m_damageEvent + XDamageNotify) {
            const auto &damage = reinterpret_cast<const XDamageNotifyEvent &>(event);
            std::printf("  %.1f ms: damage %d,%d %dx%d\n", at, damage.area.x, damage.area.y, damage.area.width,
                        damage.area.height);
        }
    }

    // Whether damage came in before the last reply, and so before the last read-back.
    bool DamageQueued()
    {
        std::vector<XEvent> queued;
        while (XEventsQueued(m_display, QueuedAlready) > 0) {
            queued.emplace_back();
            XNextEvent(m_display, &queued.back());
        }
        const bool damage = std::any_of(queued.begin(), queued.end(), [this](const XEvent &event) {
            return event.type == m_damageEvent + XDamageNotify;
        });
        for (auto event = queued.rbegin(); event != queued.rend(); ++event)
            XPutBackEvent(m_display, &*event);
        return damage;
    }

    // The server closes a killed program's window a moment later; the next program must
    // not share the screen with it.
    void WaitUntilGone(Window window)
    {
        const Clock::time_point start = Clock::now();
        XEvent event;
        while (window != 0 && NextEvent(event, start, 5))
            if (event.type == DestroyNotify && event.xdestroywindow.window == window)
                break;
        Discard();
    }

    void Discard()
    {
        XSync(m_display, False);
        XEvent event;
        while (XPending(m_display))
            XNextEvent(m_display, &event);
        XDamageSubtract(m_display, m_damage, None, None);
    }

    Display *m_display;
    int m_damageEvent;
    unsigned long m_desktopPixel = 0;
    Damage m_damage = 0;
};

// A window may be gone before the probe reads it back; that read just fails.
int IgnoreXError(Display *, XErrorEvent *)
{
    return 0;
}

// Linear between the nearest ranks.
double Quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const double rank = q * double(values.size() - 1);
    const size_t below = size_t(rank);
    if (below + 1 >= values.size())
        return values.back();
    return values[below] + (rank - double(below)) * (values[below + 1] - values[below]);
}

void PrintSpread(const char *unit, const std::string &label, const std::vector<double> &values, size_t rounds)
{
    if (values.empty()) {
        std::printf("  %-22s no frame in any round\n", label.c_str());
        return;
    }
    const int precision = unit[0] ? 1 : 2;
    std::printf("  %-22s %.*f%s [%.*f..%.*f]", label.c_str(), precision, Quantile(values, 0.5), unit, precision,
                Quantile(values, 0.25), precision, Quantile(values, 0.75));
    if (values.size() < rounds)
        std::printf("  (%zu of %zu rounds)", values.size(), rounds);
    std::printf("\n");
}

std::vector<double> Valid(const std::vector<double> &values)
{
    std::vector<double> valid;
    for (double value : values)
        if (value > 0)
            valid.push_back(value);
    return valid;
}

std::vector<double> RatiosPerRound(const Program &numerator, const Program &denominator)
{
    std::vector<double> ratios;
    for (size_t round = 0; round < numerator.milliseconds.size(); ++round)
        if (numerator.milliseconds[round] > 0 && denominator.milliseconds[round] > 0)
            ratios.push_back(numerator.milliseconds[round] / denominator.milliseconds[round]);
    return ratios;
}

std::optional<Options> Parse(int argc, char *argv[])
{
    Options options;
    int argument = 1;
    for (; argument < argc && std::strncmp(argv[argument], "--", 2) == 0; argument += 2) {
        if (argument + 1 >= argc)
            return std::nullopt;
        const std::string name = argv[argument];
        if (name == "--rounds")
            options.rounds = std::atoi(argv[argument + 1]);
        else if (name == "--timeout")
            options.timeoutSeconds = std::atof(argv[argument + 1]);
        else if (name == "--dump")
            options.dumpDir = argv[argument + 1];
        else
            return std::nullopt;
    }
    if (argument >= argc || options.rounds < 1)
        return std::nullopt;
    options.workdir = argv[argument++];
    for (; argument < argc; ++argument) {
        const char *equals = std::strchr(argv[argument], '=');
        if (!equals)
            return std::nullopt;
        options.programs.push_back({std::string(argv[argument], size_t(equals - argv[argument])), equals + 1, {}, {}});
    }
    if (options.programs.size() < 2)
        return std::nullopt;
    return options;
}

} // namespace

int main(int argc, char *argv[])
{
    std::optional<Options> parsed = Parse(argc, argv);
    if (!parsed) {
        std::fprintf(stderr,
                     "usage: %s [--rounds N] [--timeout SECONDS] [--dump DIR] WORKDIR "
                     "NAME=PROGRAM YARDSTICK=PROGRAM [NAME=PROGRAM...]\n",
                     argv[0]);
        return 2;
    }
    Options &options = *parsed;

    Display *display = XOpenDisplay(nullptr);
    int damageEvent = 0;
    int damageError = 0;
    if (!display || !XDamageQueryExtension(display, &damageEvent, &damageError) || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "needs an X display with the DAMAGE and MIT-SHM extensions\n");
        return 2;
    }
    const Screen *screen = DefaultScreenOfDisplay(display);
    if (screen->width < 1024 || screen->height < 768 || screen->root_depth < 24) {
        std::fprintf(stderr, "needs a screen of at least 1024 x 768 in true colour, for instance "
                             "xvfb-run -s '-screen 0 1280x1024x24'\n");
        return 2;
    }
    XSetErrorHandler(IgnoreXError);
    Probe probe(display, damageEvent);

    // One unmeasured round fills the file cache.
    for (const Program &program : options.programs)
        probe.Run(options, program, {});
    const size_t count = options.programs.size();
    for (int round = 0; round < options.rounds; ++round) {
        for (Program &program : options.programs) {
            program.milliseconds.push_back(-1);
            program.cpuMilliseconds.push_back(-1);
        }
        for (size_t turn = 0; turn < count; ++turn) {
            Program &program = options.programs[(size_t(round) + turn) % count];
            std::string dumpPrefix;
            if (round == 0 && !options.dumpDir.empty()) {
                dumpPrefix = options.dumpDir + "/" + program.name;
                std::printf("%s:\n", program.name.c_str());
            }
            const Probe::Result result = probe.Run(options, program, dumpPrefix);
            program.milliseconds.back() = result.firstFrame;
            program.cpuMilliseconds.back() = result.cpu;
        }
    }
    XCloseDisplay(display);

    const auto rounds = size_t(options.rounds);
    std::printf("First painted frame after the start, %d rounds; median [25th..75th percentile]\n", options.rounds);
    for (const Program &program : options.programs)
        PrintSpread(" ms", program.name, Valid(program.milliseconds), rounds);
    std::printf("CPU time of the program's threads by then\n");
    for (const Program &program : options.programs)
        PrintSpread(" ms", program.name, Valid(program.cpuMilliseconds), rounds);
    std::printf("Ratios within each round\n");
    const Program &tested = options.programs[0];
    const Program &yardstick = options.programs[1];
    for (const Program &program : options.programs)
        if (&program != &yardstick)
            PrintSpread("", program.name + " / " + yardstick.name, RatiosPerRound(program, yardstick), rounds);
    for (size_t other = 2; other < count; ++other)
        PrintSpread("", tested.name + " / " + options.programs[other].name,
                    RatiosPerRound(tested, options.programs[other]), rounds);

    for (const Program &program : options.programs)
        if (Valid(program.milliseconds).empty())
            return 1;
    return 0;
}
