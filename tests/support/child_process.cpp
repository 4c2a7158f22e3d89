#include "tests/support/child_process.h"

#include "tools/material/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace hayakuchi::testsupport {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, bool stdoutPipe,
                           const std::string& stderrFile) {
    int fds[2] = {-1, -1};
    if (stdoutPipe && pipe2(fds, O_CLOEXEC) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutPipe) {
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    if (!stderrFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
    }
    std::vector<char*> args;
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (stdoutPipe) {
        close(fds[1]);
        stdoutFd_.reset(fds[0]);
    }
}

ChildProcess::~ChildProcess() {
    stop();
}

void ChildProcess::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // A hang at exit is then the test's failure to report, not a test that never ends.
        if (!waitFor(std::chrono::seconds(5))) {
            kill(pid_, SIGKILL);
            wait();
        }
    }
}

std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) {
        return -1;
    }
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t reaped = waitpid(pid_, &status, WNOHANG);
        if (reaped == pid_ || (reaped < 0 && errno != EINTR)) {
            pid_ = -1;
            return reaped > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (std::chrono::steady_clock::now() >= until) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int ChildProcess::wait() {
    int status = 0;
    pid_t reaped = -1;
    do {
        reaped = waitpid(pid_, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    pid_ = -1;
    return reaped > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int ChildProcess::run(const std::vector<std::string>& argv, const std::string& stderrFile) {
    try {
        const ProgramResult result = runProgram(argv, ErrorOutput::Apart);
        if (stderrFile.empty())
            std::fwrite(result.errors.data(), 1, result.errors.size(), stderr);
        else
            std::ofstream(stderrFile, std::ios::app) << result.errors;
        return result.exitStatus;
    } catch (const std::runtime_error&) {
        return -1;
    }
}

std::optional<std::string> ChildProcess::outputOf(const std::vector<std::string>& argv) {
    try {
        ProgramResult result = runProgram(argv, ErrorOutput::Apart);
        if (result.exitStatus != 0)
            return std::nullopt;
        return std::move(result.output);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

} // namespace hayakuchi::testsupport
