/*
 * Starts helper programs with posix_spawnp, keeps the child's pid and the read end of its output
 * pipe, and reaps the child with waitpid. The methods share pid_: it is positive while a started
 * child has not been reaped, and -1 otherwise. Stopping goes through signal and waitFor, so a
 * child's status is collected in one place. The static functions start nothing here themselves:
 * they call runProgram and turn its std::runtime_error into a return value.
 */
#include "tests/support/child_process.h"

#include "tools/plumbing/child_process.h"
#include "tools/plumbing/spawn_setup.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace hayakuchi::testsupport {
namespace {

// The test's own environment with the given settings in place of those of the same name.
std::vector<std::string> environmentWith(const std::vector<std::string>& settings) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view setting(*entry);
        // The name keeps its '=', so the entry "LANG=C" gives "LANG=" and a setting "LANGUAGE=ja"
        // does not replace it.
        const std::string_view name = setting.substr(0, setting.find('=') + 1);
        bool replaced = false;
        for (const std::string& own : settings)
            replaced = replaced || own.starts_with(name);
        if (!replaced)
            environment.emplace_back(setting);
    }
    environment.insert(environment.end(), settings.begin(), settings.end());
    return environment;
}

// The pointers lead into the strings of texts, which must outlive them unchanged; the closing null
// ends the list for posix_spawnp.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const ChildSetup& setup)
    : ownProcessGroup_(setup.ownProcessGroup) {
    int fds[2] = {-1, -1};
    // O_CLOEXEC keeps both pipe ends out of other programs; the copy made by dup2 stays open in
    // the child. If the pipe fails, pid_ is still -1 and started() is false.
    if (setup.stdoutPipe && pipe2(fds, O_CLOEXEC) != 0)
        return;
    SpawnFileActions actions;
    if (setup.stdoutPipe)
        posix_spawn_file_actions_adddup2(actions.get(), fds[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO,
                                         setup.stdoutFile.empty() ? "/dev/null"
                                                                  : setup.stdoutFile.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (!setup.stderrFile.empty())
        posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, setup.stderrFile.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
    SpawnAttributes attributes(setup.ownProcessGroup);
    std::vector<std::string> arguments = argv;
    std::vector<std::string> environment = environmentWith(setup.environment);
    // posix_spawnp returns an error number and may leave pid_ unspecified, hence the reset to -1.
    // argv needs at least the program's name.
    if (posix_spawnp(&pid_, arguments[0].c_str(), actions.get(), attributes.get(),
                     pointersTo(arguments).data(), pointersTo(environment).data()) != 0)
        pid_ = -1;
    if (setup.stdoutPipe) {
        // While this process held the write end, a reader of stdoutFd() would never see the end of
        // the output.
        close(fds[1]);
        stdoutFd_.reset(fds[0]);
    }
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, bool stdoutPipe,
                           const std::string& stderrFile)
    : ChildProcess(argv, ChildSetup{stdoutPipe, "", stderrFile, {}, false}) {}

ChildProcess::~ChildProcess() {
    stop();
}

void ChildProcess::signal(int signal) const {
    // Without the check, a pid_ of -1 would make kill address every process the user may signal. A
    // negative pid means the group of that number.
    if (pid_ > 0)
        kill(ownProcessGroup_ ? -pid_ : pid_, signal);
}

void ChildProcess::stop() {
    if (pid_ > 0) {
        signal(SIGTERM);
        // A hang at exit is then the test's failure to report, not a test that never ends.
        if (!waitFor(std::chrono::seconds(5))) {
            signal(SIGKILL);
            waitFor(std::chrono::seconds(60));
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
        // After EINTR the child is still unreaped, so the loop tries again; other errors end the
        // wait with -1.
        if (reaped == pid_ || (reaped < 0 && errno != EINTR)) {
            // Once reaped, the number may go to another process, which a later signal would hit.
            pid_ = -1;
            if (reaped < 0)
                return -1;
            // A child killed by SIGKILL (9) gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        // The time is looked at after waitpid, so a zero timeout still asks once.
        if (std::chrono::steady_clock::now() >= until) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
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
