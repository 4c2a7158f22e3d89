// bench_startup_probe PROGRAM [ARGUMENTS...]
// Starts PROGRAM and prints, on one line, the milliseconds from the fork to the first map of a
// top-level window on $DISPLAY, and the program's resident memory in KiB one second later. Then
// ends the program. Nothing else may map windows on the display meanwhile (the benchmark runs
// its own Xvfb without a window manager, so top-level windows are children of the root).
#include <X11/Xlib.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

long residentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:"))
            return std::stol(line.substr(6));
    return -1;
}

void endProgram(pid_t pid) {
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_startup_probe PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_startup_probe: cannot open the display\n");
        return 1;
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
        ::execvp(argv[1], argv + 1);
        std::perror("exec");
        ::_exit(127);
    }

    const Clock::time_point deadline = started + std::chrono::seconds(30);
    bool mapped = false;
    Clock::time_point shown;
    while (!mapped && Clock::now() < deadline) {
        while (!mapped && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) {
                shown = Clock::now();
                mapped = true;
            }
        }
        if (mapped)
            break;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        ::poll(&connection, 1, 100);
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "bench_startup_probe: %s ended before showing a window\n",
                         argv[1]);
            return 1;
        }
    }
    if (!mapped) {
        std::fprintf(stderr, "bench_startup_probe: %s showed no window in 30 s\n", argv[1]);
        endProgram(pid);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long rss = residentKib(pid);
    endProgram(pid);
    XCloseDisplay(display);
    const double milliseconds = std::chrono::duration<double, std::milli>(shown - started).count();
    std::printf("%.1f %ld\n", milliseconds, rss);
    return 0;
}
