#pragma once

#include "tools/material/recording.h"

namespace hayakuchi {

// A spoken part shorter than this means the speech is missing, not fast.
inline constexpr double ShortestSpeechSeconds = 0.2;

// Where the speech in a recording starts and ends, in frames: [first, end).
struct SpokenPart {
    std::size_t first = 0;
    std::size_t end = 0;
    std::size_t frameCount() const { return end - first; }
};

// The part left when the silence at both ends is trimmed: silence is sound whose loudness (the
// root mean square over the last 20 ms, any channel) stays at or below 1% of full scale, and
// speech starts with the first 50 ms that stay above it. The same rule as sox's
// "silence 1 0.05 1%" applied from the start and, reversed, from the end. Empty when no
// speech is found.
SpokenPart findSpokenPart(const Recording& recording);

// The length in seconds of the spoken part.
double spokenSeconds(const Recording& recording);

} // namespace hayakuchi
