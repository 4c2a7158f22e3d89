/*
 * Passes each libFuzzer input to the transcript checks unchanged.
 */
#include "tests/fuzz/exercise_transcript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hayakuchi::exerciseTranscript({data, size});
    return 0;
}
