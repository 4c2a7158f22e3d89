#include "app/exit_deadline.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace hayakuchi {

ExitDeadline::ExitDeadline(std::chrono::milliseconds limit, int status)
    : watcher_([limit, status](std::stop_token stop) {
          std::mutex mutex;
          std::condition_variable_any cancelled;
          std::unique_lock lock(mutex);
          // Wakes early only when asked to stop.
          cancelled.wait_for(lock, stop, limit, [] { return false; });
          if (!stop.stop_requested())
              std::_Exit(status);
      }) {}

} // namespace hayakuchi
