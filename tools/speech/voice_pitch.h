#pragma once

#include "tools/speech/recording.h"

#include <cstddef>

namespace hayakuchi {

// How periodic the 30 ms of the recording around frame `centre` are at a voice's pitch
// (75 to 400 Hz): the highest normalised autocorrelation over those periods of the sound
// between 150 Hz and 1 kHz, every channel together. From 0 (noise, a click, breath) to 1 (a
// steady voiced sound); 0 where the stretch reaches past either end of the recording.
double pitchStrength(const Recording& recording, std::size_t centre);

} // namespace hayakuchi
