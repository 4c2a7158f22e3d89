/*
 * Passes each libFuzzer input to the recording decoder and conversions.
 */
#include "tests/fuzz/exercise_wave_recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hayakuchi::exerciseWaveRecording({data, size});
    return 0;
}
