#pragma once

#include <cstddef>
#include <functional>
#include <stop_token>

namespace hayakuchi {

// Called after each item a maker finishes, with how many are done of how many.
using ItemProgress = std::function<void(int done, int total)>;

// Runs work(0) … work(count - 1) on `jobs` threads, calling done(finished, count) under a lock
// after each item that succeeded. The first exception ends the run once the items being worked
// on finish, and is rethrown; a stop request ends it the same way, and then it returns false.
bool runItemJobs(std::size_t count, int jobs, std::stop_token stop,
                 const std::function<void(std::size_t)>& work, const ItemProgress& done);

} // namespace hayakuchi
