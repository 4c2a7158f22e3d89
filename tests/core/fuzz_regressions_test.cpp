#include "tests/fuzz/exercise_item_table.h"
#include "tests/fuzz/exercise_transcript.h"
#include "tests/fuzz/regression_inputs.h"

#include <gtest/gtest.h>

namespace {

// Every item-list file the fuzzer starts from or once found a fault with is read and drilled again
// here; the seeds alone already hold CR LF lines, quotes and a comma separator.
TEST(FuzzRegressions, ItemTableInputsRunCleanly) {
    hayakuchi::replayKeptFuzzInputs(HAYAKUCHI_SOURCE_DIR, "fuzz_item_table",
                                    hayakuchi::exerciseItemTable);
}

// The transcripts the fuzzer starts from (one as the makers write it, one as a teacher may, with
// its faults) or once found a fault with: read, written again and read back the same.
TEST(FuzzRegressions, TranscriptInputsRunCleanly) {
    hayakuchi::replayKeptFuzzInputs(HAYAKUCHI_SOURCE_DIR, "fuzz_transcript",
                                    hayakuchi::exerciseTranscript);
}

} // namespace
