#include "tools/make_demo/item_recording.h"

#include "tools/plumbing/child_process.h"
#include "tools/speech/measured_recording.h"
#include "tools/speech/mora_count.h"

#include <stdexcept>
#include <string>

namespace hayakuchi {
namespace {

void runOrThrow(const std::vector<std::string>& argv) {
    ProgramResult result = runProgram(argv);
    if (result.exitStatus != 0)
        throw std::runtime_error(argv[0] + " failed (exit " + std::to_string(result.exitStatus) +
                                 "): " + result.output);
}

} // namespace

RecordedItem recordItem(const DemoItem& item, const std::filesystem::path& wave) {
    runOrThrow({"espeak-ng", "-v", "ja", "-s", std::to_string(item.wordsPerMinute), "-p",
                std::to_string(item.pitch), "-w", wave.string(), "--", item.spoken});
    RecordedItem recorded;
    recorded.item = item;
    recorded.morae = countMorae(item.spoken);
    recorded.spokenSeconds = measuredRecording(wave, wave.string()).speech.spokenSeconds;
    return recorded;
}

} // namespace hayakuchi
