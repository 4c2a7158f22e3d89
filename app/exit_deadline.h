#pragma once

#include <chrono>
#include <string_view>
#include <thread>

namespace hayakuchi {

// The line the deadline writes on stderr when it ends the process, so that an end forced by it
// can be told from a prompt one.
inline constexpr std::string_view ExitDeadlineMessage =
    "hayakuchi: the sound output did not let go in time; ending without it\n";

// Ends the process with the given status once the time limit has passed, unless this has been
// destroyed by then. For the end of the run, where nothing is left to save and the only thing
// that can hold the process up is letting go of the sound device: a sound server that hangs
// would otherwise keep a closed drill running for ever.
class ExitDeadline {
public:
    ExitDeadline(std::chrono::milliseconds limit, int status);

private:
    std::jthread watcher_; // asked to stop and joined when this goes
};

} // namespace hayakuchi
