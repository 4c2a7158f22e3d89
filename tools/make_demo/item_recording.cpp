#include "tools/make_demo/item_recording.h"

#include "tools/make_demo/child_process.h"
#include "tools/make_demo/mora_count.h"

#include <charconv>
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

// Shorter than this after trimming means the speech is missing, not fast.
constexpr double shortestSpeechSeconds = 0.2;

} // namespace

std::optional<double> soxStatLength(std::string_view soxOutput) {
    constexpr std::string_view label = "Length (seconds):";
    const std::size_t at = soxOutput.find(label);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::size_t start = at + label.size();
    while (start < soxOutput.size() && (soxOutput[start] == ' ' || soxOutput[start] == '\t'))
        ++start;
    double seconds = 0;
    const auto [end, error] =
        std::from_chars(soxOutput.data() + start, soxOutput.data() + soxOutput.size(), seconds);
    if (error != std::errc() || end == soxOutput.data() + start)
        return std::nullopt;
    return seconds;
}

double measureVoicedSeconds(const std::filesystem::path& wave) {
    // Trim the start, reverse, trim the (former) end, reverse back, then measure.
    ProgramResult result = runProgram({"sox", wave.string(), "-n", "silence", "1", "0.05", "1%",
                                       "reverse", "silence", "1", "0.05", "1%", "reverse", "stat"});
    if (result.exitStatus != 0)
        throw std::runtime_error("sox could not measure " + wave.string() + ": " + result.output);
    const std::optional<double> seconds = soxStatLength(result.output);
    if (!seconds)
        throw std::runtime_error("sox gave no length for " + wave.string() + ": " + result.output);
    return *seconds;
}

RecordedItem recordItem(const DemoItem& item, const std::filesystem::path& wave) {
    runOrThrow({"espeak-ng", "-v", "ja", "-s", std::to_string(item.wordsPerMinute), "-p",
                std::to_string(item.pitch), "-w", wave.string(), "--", item.spoken});
    RecordedItem recorded;
    recorded.item = item;
    recorded.morae = countMorae(item.spoken);
    recorded.voicedSeconds = measureVoicedSeconds(wave);
    if (recorded.voicedSeconds < shortestSpeechSeconds)
        throw std::runtime_error("no speech heard in " + wave.string());
    recorded.rate = recorded.morae / recorded.voicedSeconds;
    recorded.level = levelForRate(recorded.rate);
    return recorded;
}

} // namespace hayakuchi
