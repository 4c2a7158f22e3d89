#include "tools/plumbing/item_jobs.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace hayakuchi {

bool runItemJobs(std::size_t count, int jobs, std::stop_token stop,
                 const std::function<void(std::size_t)>& work, const ItemProgress& done) {
    std::atomic<std::size_t> next = 0;
    std::atomic<bool> failed = false;
    std::mutex reportLock;
    int finished = 0;
    std::exception_ptr firstFailure;

    auto worker = [&] {
        for (std::size_t i = next++; i < count && !failed && !stop.stop_requested(); i = next++) {
            try {
                work(i);
                std::lock_guard lock(reportLock);
                done(++finished, static_cast<int>(count));
            } catch (...) {
                std::lock_guard lock(reportLock);
                if (!firstFailure)
                    firstFailure = std::current_exception();
                failed = true;
            }
        }
    };
    {
        std::vector<std::jthread> workers;
        for (int k = 0; k < std::max(1, jobs); ++k)
            workers.emplace_back(worker);
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
    return !stop.stop_requested();
}

} // namespace hayakuchi
