// bench_startup_probe [--presses N] PROGRAM [ARGUMENTS...]
// Starts PROGRAM and prints, on one line, the milliseconds from the fork to the first map of a
// top-level window on $DISPLAY, the program's resident memory in KiB one second later, and the
// processor time (ms, all threads) it had used when the window mapped. Then ends the program.
// Nothing else may map windows on the display meanwhile (the benchmark runs its own Xvfb without a
// window manager, so top-level windows are children of the root).
//
// With --presses N, Enter is pressed in the window 0.1 s after it mapped and then N - 1 times
// more, each once the sound before has ended, and the line goes on with each press's
// milliseconds to its first audible sample at the sound server. The program plays to a null sink
// of the probe's own on the running sound server, recorded from before the exec: the recording's
// clock is taken from when the recorder delivers, not from when it was started. The first N items
// of the material should be short tones, so that every press is timed on the same sound.
#include "tests/audio/monitor_capture.h"
#include "tests/audio/sound_server.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using hayakuchi::testsupport::MonitorCapture;

long residentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:"))
            return std::stol(line.substr(6));
    return -1;
}

// The processor time all of the program's threads have had so far, in milliseconds: less
// sensitive to a busy machine than the time on the clock.
double processorMs(pid_t pid) {
    std::uint64_t nanoseconds = 0;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::uint64_t onCpu = 0;
        if (std::ifstream(task.path() / "schedstat") >> onCpu)
            nanoseconds += onCpu;
    }
    return static_cast<double>(nanoseconds) / 1e6;
}

void endProgram(pid_t pid) {
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Enter in the window, as a user presses it; when it was sent.
Clock::time_point pressEnter(Display* display, Window window) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    const KeyCode enter = XKeysymToKeycode(display, XK_Return);
    const auto pressed = Clock::now();
    XTestFakeKeyEvent(display, enter, True, CurrentTime);
    XTestFakeKeyEvent(display, enter, False, CurrentTime);
    XFlush(display);
    return pressed;
}

} // namespace

int main(int argc, char* argv[]) {
    int presses = 0;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--presses") == 0) {
        presses = std::atoi(argv[2]);
        first = 3;
    }
    if (argc <= first) {
        std::fprintf(stderr, "usage: bench_startup_probe [--presses N] PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_startup_probe: cannot open the display\n");
        return 1;
    }
    // The sink is made before the program starts, which inherits it as its default output.
    std::optional<hayakuchi::testsupport::PrivateSink> sink;
    std::optional<MonitorCapture> capture;
    if (presses > 0) {
        sink.emplace("startup");
        if (sink->name().empty()) {
            std::fprintf(stderr, "bench_startup_probe: the sound server made no sink\n");
            return 1;
        }
        capture.emplace(sink->name());
        if (!capture->waitLive(5s)) {
            std::fprintf(stderr, "bench_startup_probe: nothing recorded from %s\n",
                         sink->name().c_str());
            return 1;
        }
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point started = Clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("fork");
        return 1;
    }
    if (pid == 0) {
        ::close(ConnectionNumber(display));
        ::execvp(argv[first], argv + first);
        std::perror("exec");
        ::_exit(127);
    }

    const Clock::time_point deadline = started + 30s;
    std::optional<Window> mapped;
    Clock::time_point shown;
    double processorAtMap = 0;
    while (!mapped && Clock::now() < deadline) {
        while (!mapped && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) {
                shown = Clock::now();
                processorAtMap = processorMs(pid);
                mapped = event.xmap.window;
            }
        }
        if (mapped)
            break;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        ::poll(&connection, 1, 100);
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "bench_startup_probe: %s ended before showing a window\n",
                         argv[first]);
            return 1;
        }
    }
    if (!mapped) {
        std::fprintf(stderr, "bench_startup_probe: %s showed no window in 30 s\n", argv[first]);
        endProgram(pid);
        return 1;
    }

    std::vector<double> heard;
    for (int i = 0; i < presses; ++i) {
        std::this_thread::sleep_until(i == 0 ? shown + 100ms : Clock::now() + 300ms);
        const auto from = capture->sampleCount();
        const auto pressed = pressEnter(display, *mapped);
        const auto sound = capture->waitEnded(from, 200ms, 10s);
        heard.push_back(sound ? ms(capture->timeOf(from + sound->begin) - pressed) : -1);
    }

    std::this_thread::sleep_until(shown + 1s);
    const long rss = residentKib(pid);
    endProgram(pid);
    XCloseDisplay(display);
    std::printf("%.1f %ld %.1f", ms(shown - started), rss, processorAtMap);
    for (const double h : heard)
        std::printf(" %.1f", h);
    std::printf("\n");
    return 0;
}
