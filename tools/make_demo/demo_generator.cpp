#include "tools/make_demo/demo_generator.h"

#include "tools/make_demo/demo_folder.h"
#include "tools/make_demo/demo_items.h"
#include "tools/make_demo/item_recording.h"
#include "tools/plumbing/item_jobs.h"
#include "tools/plumbing/staged_folder.h"

#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace hayakuchi {
namespace {

std::vector<RecordedItem> recordAll(const std::vector<DemoItem>& plan, const fs::path& sounds,
                                    int jobs, std::stop_token stop, const ItemProgress& progress) {
    std::vector<RecordedItem> recorded(plan.size());
    const bool finished = runItemJobs(
        plan.size(), jobs, stop,
        [&](std::size_t i) {
            recorded[i] = recordItem(plan[i], sounds / recordingFileName(plan[i].stem));
        },
        progress);
    if (!finished)
        throw DemoCancelled();
    return recorded;
}

} // namespace

bool makeDemo(const DemoRequest& request, const ItemProgress& progress) {
    const fs::path target = fs::absolute(request.folder).lexically_normal();
    if (target.filename().empty())
        throw std::runtime_error("the demo folder needs a name: " + request.folder.string());
    fs::create_directories(target.parent_path());
    FolderLock lock(target);
    if (!request.force && isCompleteDemo(target, request.itemCount))
        return false;

    StagedFolder staged(target);
    fs::create_directory(staged.path() / SoundFolderName);
    const std::vector<RecordedItem> recorded =
        recordAll(planDemoItems(request.itemCount), staged.path() / SoundFolderName, request.jobs,
                  request.stop, progress);
    finishDemoFolder(staged.path(), recorded);
    staged.publish();
    return true;
}

} // namespace hayakuchi
