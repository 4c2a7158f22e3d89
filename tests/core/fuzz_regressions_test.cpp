#include "tests/fuzz/exercise_item_table.h"
#include "tests/fuzz/regression_inputs.h"

#include <gtest/gtest.h>

namespace {

// Every item file the fuzzer once found a fault with is read and drilled again here.
TEST(FuzzRegressions, ItemTableInputsRunCleanly) {
    const int replayed = hayakuchi::replayFuzzRegressions(
        std::filesystem::path(HAYAKUCHI_SOURCE_DIR) / "tests/fuzz/regressions/fuzz_item_table",
        hayakuchi::exerciseItemTable);
    RecordProperty("replayed", replayed);
}

} // namespace
