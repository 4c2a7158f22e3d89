/*
 * Passes each libFuzzer input to the material sheet checks unchanged.
 */
#include "tests/fuzz/exercise_material_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hayakuchi::exerciseMaterialSheet({data, size});
    return 0;
}
