#include "tests/fuzz/exercise_item_table.h"
#include "tests/fuzz/regression_inputs.h"

#include <gtest/gtest.h>

namespace {

// Every item file the fuzzer starts from or once found a fault with is read and drilled again
// here; the seeds alone already hold CR LF lines, quotes and a comma separator.
TEST(FuzzRegressions, ItemTableInputsRunCleanly) {
    const std::filesystem::path fuzzFolder =
        std::filesystem::path(HAYAKUCHI_SOURCE_DIR) / "tests/fuzz";
    int replayed = 0;
    for (const char* kept : {"seeds", "regressions"})
        replayed += hayakuchi::replayFuzzRegressions(fuzzFolder / kept / "fuzz_item_table",
                                                     hayakuchi::exerciseItemTable);
    EXPECT_GT(replayed, 0);
    RecordProperty("replayed", replayed);
}

} // namespace
