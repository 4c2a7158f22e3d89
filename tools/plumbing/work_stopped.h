#pragma once

#include <stdexcept>

namespace hayakuchi {

// Raised by a wait that was asked to stop (a child program, a lock): the work it was part of
// ends without its result.
class WorkStopped : public std::runtime_error {
public:
    WorkStopped() : std::runtime_error("stopped") {}
};

} // namespace hayakuchi
