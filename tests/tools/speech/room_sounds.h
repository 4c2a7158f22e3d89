#pragma once

#include "tools/speech/recording.h"

#include <cstddef>
#include <string>
#include <vector>

namespace hayakuchi::testsupport {

// Recordings as teachers make them: a sentence spoken by espeak-ng, with the sounds of a room
// made by sox mixed in at chosen levels. Everything is mono 16-bit at espeak-ng's 22050 Hz and
// comes out the same on every run (sox's noises are seeded).

double rmsDbfs(const Recording& recording);
double peakDbfs(const Recording& recording);

// The kana spoken by espeak-ng at the given speed, with `padSeconds` of digital silence
// before and after it.
Recording spokenSentence(const std::string& kana, int wordsPerMinute, double padSeconds);

// What `sox -n … synth SECONDS ARGUMENTS…` makes, e.g. {"pinknoise"} or {"sine", "50"},
// followed by any effects.
Recording soxSound(double seconds, const std::vector<std::string>& arguments);

enum class Level { Rms, Peak };

// `into` with `sound` added from frame `at` on, the sound scaled so that its RMS or its peak is
// `dbfs`; what falls outside `into` is left out, what goes beyond full scale is clipped.
Recording mixedIn(const Recording& into, const Recording& sound, double dbfs, Level level,
                  std::ptrdiff_t at = 0);

// The recording scaled so that its peak is `dbfs`.
Recording withPeak(const Recording& recording, double dbfs);

} // namespace hayakuchi::testsupport
