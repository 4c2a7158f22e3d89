#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace hayakuchi::testsupport {

// A helper program (parec, pulseaudio) run beside a test; it is stopped and reaped when this
// goes away.
class ChildProcess {
public:
    // stdout_pipe: the child's output is readable from stdout_fd(); otherwise it is discarded.
    // stderr_file: where its diagnostics go ("" keeps the test's own stderr).
    ChildProcess(const std::vector<std::string>& argv, bool stdout_pipe,
                 const std::string& stderr_file = "");
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int stdout_fd() const { return stdout_fd_; }
    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // SIGTERM, then waits for it to end; one that lingers past a few seconds is killed.
    void stop();
    // Waits up to the timeout for it to end by itself: its exit status (-1 when a signal ended
    // it), or nothing while it still runs.
    std::optional<int> wait_for(std::chrono::milliseconds timeout);

    // Runs a program to its end; its exit status, or -1 when it could not run.
    static int run(const std::vector<std::string>& argv, const std::string& stderr_file = "");
    // Runs a program to its end; what it printed, or nothing when it failed.
    static std::optional<std::string> output_of(const std::vector<std::string>& argv);

private:
    int wait();

    pid_t pid_ = -1;
    int stdout_fd_ = -1;
};

} // namespace hayakuchi::testsupport
