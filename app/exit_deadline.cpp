#include "app/exit_deadline.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <unistd.h>

namespace hayakuchi {

ExitDeadline::ExitDeadline(std::chrono::milliseconds limit, int status)
    : watcher_([limit, status](std::stop_token stop) {
          std::mutex mutex;
          std::condition_variable_any cancelled;
          std::unique_lock lock(mutex);
          // Wakes early only when asked to stop.
          cancelled.wait_for(lock, stop, limit, [] { return false; });
          if (!stop.stop_requested()) {
              // write(2) alone: other threads may hold the stream locks of the C library.
              [[maybe_unused]] const auto written =
                  ::write(STDERR_FILENO, ExitDeadlineMessage.data(), ExitDeadlineMessage.size());
              std::_Exit(status);
          }
      }) {}

} // namespace hayakuchi
