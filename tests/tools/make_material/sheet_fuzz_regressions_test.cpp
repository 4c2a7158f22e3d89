#include "tests/fuzz/exercise_material_sheet.h"
#include "tests/fuzz/regression_inputs.h"

#include <gtest/gtest.h>

namespace {

// Every sheet the fuzzer starts from or once found a fault with is read again here, in the
// ordinary build: each encoding with commas and with tabs, quoted line breaks, bad bytes.
TEST(SheetFuzzRegressions, InputsRunCleanly) {
    hayakuchi::replayKeptFuzzInputs(HAYAKUCHI_SOURCE_DIR, "fuzz_material_sheet",
                                    hayakuchi::exerciseMaterialSheet);
}

} // namespace
