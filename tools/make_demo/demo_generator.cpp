#include "tools/make_demo/demo_generator.h"

#include "tools/make_demo/demo_folder.h"
#include "tools/make_demo/demo_items.h"
#include "tools/make_demo/item_recording.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <stdexcept>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace hayakuchi {
namespace {

// Holds an exclusive lock on a file next to the demo folder for as long as it lives.
class FolderLock {
public:
    explicit FolderLock(const fs::path& file)
        : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0)
            throw std::runtime_error("cannot lock " + file.string() + ": " + std::strerror(errno));
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() { ::close(fd_); }

private:
    int fd_;
};

// A hidden sibling folder that is removed again unless it was published.
class PartialFolder {
public:
    explicit PartialFolder(const fs::path& target) {
        std::string pattern =
            (target.parent_path() / ("." + target.filename().string() + ".partial-XXXXXX"))
                .string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a folder next to " + target.string() + ": " +
                                     std::strerror(errno));
        path_ = pattern;
    }
    PartialFolder(const PartialFolder&) = delete;
    PartialFolder& operator=(const PartialFolder&) = delete;
    ~PartialFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Partial folders left by a run that was killed; safe to remove while the lock is held.
void removeLeftovers(const fs::path& target) {
    const std::string prefix = "." + target.filename().string() + ".partial-";
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(target.parent_path(), error))
        if (entry.path().filename().string().starts_with(prefix))
            fs::remove_all(entry.path(), error);
}

std::vector<RecordedItem> recordAll(const std::vector<DemoItem>& plan, const fs::path& sounds,
                                    int jobs, std::stop_token stop, const DemoProgress& progress) {
    std::vector<RecordedItem> recorded(plan.size());
    std::atomic<std::size_t> next = 0;
    std::atomic<bool> failed = false;
    std::mutex reportLock;
    int done = 0;
    std::exception_ptr firstFailure;

    auto worker = [&] {
        for (std::size_t i = next++; i < plan.size() && !failed && !stop.stop_requested();
             i = next++) {
            try {
                recorded[i] = recordItem(plan[i], sounds / ("t" + plan[i].stem + ".wav"));
                std::lock_guard lock(reportLock);
                progress(++done, static_cast<int>(plan.size()));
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
    if (stop.stop_requested())
        throw DemoCancelled();
    return recorded;
}

} // namespace

bool makeDemo(const DemoRequest& request, const DemoProgress& progress) {
    const fs::path target = fs::absolute(request.folder).lexically_normal();
    if (target.filename().empty())
        throw std::runtime_error("the demo folder needs a name: " + request.folder.string());
    fs::create_directories(target.parent_path());
    FolderLock lock(target.parent_path() / ("." + target.filename().string() + ".lock"));
    if (!request.force && isCompleteDemo(target, request.itemCount))
        return false;
    removeLeftovers(target);

    PartialFolder partial(target);
    fs::create_directory(partial.path() / SoundFolderName);
    const std::vector<RecordedItem> recorded =
        recordAll(planDemoItems(request.itemCount), partial.path() / SoundFolderName, request.jobs,
                  request.stop, progress);
    finishDemoFolder(partial.path(), recorded);
    // mkdtemp makes the folder private; the material is ordinary readable data.
    fs::permissions(partial.path(), fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
    publishDemoFolder(partial.path(), target);
    return true;
}

} // namespace hayakuchi
