#include "tests/fuzz/exercise_wave_recording.h"
#include "tests/fuzz/regression_inputs.h"

#include <gtest/gtest.h>

namespace {

// Every recording the fuzzer starts from or once found a fault with is decoded and converted
// again here, in the ordinary build.
TEST(WaveFuzzRegressions, InputsRunCleanly) {
    hayakuchi::replayKeptFuzzInputs(HAYAKUCHI_SOURCE_DIR, "fuzz_wave_recording",
                                    hayakuchi::exerciseWaveRecording);
}

} // namespace
