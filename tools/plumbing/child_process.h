#pragma once

#include <stop_token>
#include <string>
#include <vector>

namespace hayakuchi {

struct ProgramResult {
    int exitStatus = 0; // the child's exit code, or 128 + signal when a signal ended it
    std::string output; // what it wrote to stdout (and to stderr, unless kept apart)
    std::string errors; // what it wrote to stderr, when kept apart from stdout
};

enum class ErrorOutput { Merged, Apart };

// Runs a program found on PATH with exactly these arguments (argv[0] is the program), with
// no shell in between, stdin from /dev/null, no signals blocked, and waits for it. Its stderr
// is interleaved with its stdout in `output`, or kept in `errors` when asked. Throws
// std::runtime_error when the program cannot be started at all. Safe to call from several
// threads at once. When `stop` is asked for while the program runs, the program is killed at
// once and WorkStopped (work_stopped.h) is raised.
ProgramResult runProgram(const std::vector<std::string>& argv,
                         ErrorOutput errorOutput = ErrorOutput::Merged, std::stop_token stop = {});

} // namespace hayakuchi
