/*
 * Runs another program to its end and returns its combined output and exit status. runProgram
 * makes a pipe, starts the child with both output streams on it, closes its own write end, reads
 * until end of file and only then waits for the child. Reading before waiting matters: a child
 * that fills the pipe blocks, and a parent already waiting would never empty it.
 */
#include "tools/make_demo/child_process.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace hayakuchi {
namespace {

// Closes a file descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }
    int get() const { return fd_; }
    // Setting -1 makes a second call do nothing, so the destructor can follow an early reset.
    void reset() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

class SpawnFileActions {
public:
    SpawnFileActions() { posix_spawn_file_actions_init(&actions_); }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;
    ~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions_); }
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

std::runtime_error startFailure(const std::string& program, int error) {
    return std::runtime_error("cannot start " + program + ": " + std::strerror(error));
}

} // namespace

ProgramResult runProgram(const std::vector<std::string>& argv) {
    if (argv.empty())
        throw std::invalid_argument("runProgram needs a program name");
    // Close-on-exec, so that children started at the same time by other threads do not
    // inherit this child's pipe and keep it open after this child ends.
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw startFailure(argv[0], errno);
    FileDescriptor readEnd(ends[0]);
    FileDescriptor writeEnd(ends[1]);

    SpawnFileActions actions;
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The duplicates made by dup2 do not carry close-on-exec, so they stay open in the program
    // while the original pipe ends close.
    posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), STDERR_FILENO);

    std::vector<char*> arguments;
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    pid_t child = 0;
    // posix_spawnp returns its error number instead of setting errno.
    if (int error =
            posix_spawnp(&child, arguments[0], actions.get(), nullptr, arguments.data(), environ);
        error != 0)
        throw startFailure(argv[0], error);
    // While this process held a write end open, the read loop below would never see end of file.
    writeEnd.reset();

    ProgramResult result;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(readEnd.get(), buffer, sizeof buffer);
        if (got > 0)
            result.output.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    int status = 0;
    // A signal can interrupt the wait; retrying keeps the child from being left unreaped.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal is reported the way shells do it: signal 9 gives 128 + 9 = 137.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

} // namespace hayakuchi
