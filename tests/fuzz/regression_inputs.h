#pragma once

#include "tools/plumbing/whole_file.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <string_view>

namespace hayakuchi {

// Hands every input kept for one harness, in tests/fuzz/seeds/<harness> and
// tests/fuzz/regressions/<harness> of the source tree, to exercise, so the ordinary build
// replays what the fuzzer starts from and what it once found. A harness without kept inputs
// fails the test; how many were replayed goes into the test's report.
inline void
replayKeptFuzzInputs(const std::filesystem::path& sourceFolder, std::string_view harness,
                     const std::function<void(std::span<const std::uint8_t>)>& exercise) {
    const std::filesystem::path fuzzFolder = sourceFolder / "tests/fuzz";
    int replayed = 0;
    for (const char* kept : {"seeds", "regressions"}) {
        for (const auto& entry : std::filesystem::directory_iterator(fuzzFolder / kept / harness)) {
            if (!entry.is_regular_file() || entry.path().filename() == ".keep")
                continue;
            const std::string bytes = readWholeFile(entry.path());
            exercise({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0) << harness;
    testing::Test::RecordProperty("replayed", replayed);
}

} // namespace hayakuchi
