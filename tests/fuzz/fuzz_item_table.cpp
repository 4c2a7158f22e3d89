/*
 * Passes each libFuzzer input to the item table checks unchanged.
 */
#include "tests/fuzz/exercise_item_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hayakuchi::exerciseItemTable({data, size});
    return 0;
}
