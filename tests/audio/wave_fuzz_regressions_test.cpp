#include "tests/fuzz/exercise_wave_recording.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// Every recording the fuzzer once found a fault with is decoded and converted again here, in the
// ordinary build.
TEST(WaveFuzzRegressions, InputsRunCleanly) {
    const std::filesystem::path folder =
        std::filesystem::path(HAYAKUCHI_SOURCE_DIR) / "tests/fuzz/regressions/fuzz_wave_recording";
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename() == ".keep")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        SCOPED_TRACE(entry.path().string());
        hayakuchi::exerciseWaveRecording(
            {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        ++replayed;
    }
    RecordProperty("replayed", replayed);
}

} // namespace
