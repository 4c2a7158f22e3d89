#pragma once

#include "core/file_descriptor.h"

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace hayakuchi::testsupport {

// How a helper program is started beside a test.
struct ChildSetup {
    bool stdoutPipe = false; // its output is readable from stdoutFd()
    std::string stdoutFile;  // otherwise its output is added to this file ("" discards it)
    std::string stderrFile;  // its diagnostics are added to this file ("" keeps the test's own)
    std::vector<std::string> environment; // NAME=VALUE settings in place of the test's own
    bool ownProcessGroup = false;         // signals from here reach the children it starts too
};

// A helper program (parec, pulseaudio, a maker run in the background) run beside a test; it is
// stopped and reaped when this goes away. Programs run to their end go through runProgram, as
// run and outputOf do.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const ChildSetup& setup);
    // stdoutPipe: the child's output is readable from stdoutFd(); otherwise it is discarded.
    // stderrFile: where its diagnostics go ("" keeps the test's own stderr).
    ChildProcess(const std::vector<std::string>& argv, bool stdoutPipe,
                 const std::string& stderrFile = "");
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int stdoutFd() const { return stdoutFd_.get(); }
    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Sends a signal to the program (and to its process group, when it has its own).
    void signal(int signal) const;
    // SIGTERM, then waits for it to end; one that lingers past a few seconds is killed.
    void stop();
    // Waits up to the timeout for it to end: its exit status (128 + the signal that ended it),
    // or nothing while it still runs.
    std::optional<int> waitFor(std::chrono::milliseconds timeout);

    // Runs a program to its end; its exit status (128 + the signal that ended it), or -1 when it
    // could not run.
    static int run(const std::vector<std::string>& argv, const std::string& stderrFile = "");
    // Runs a program to its end; what it printed, or nothing when it failed.
    static std::optional<std::string> outputOf(const std::vector<std::string>& argv);

private:
    pid_t pid_ = -1;
    bool ownProcessGroup_ = false;
    FileDescriptor stdoutFd_;
};

} // namespace hayakuchi::testsupport
