#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace hayakuchi::testsupport {

// A stretch of recorded samples [begin, end) that is not silence.
struct Stretch {
    std::size_t begin;
    std::size_t end;
    std::size_t length() const { return end - begin; }
};

// The audible stretches, in order. Gaps shorter than `bridge` samples (a device buffer that went
// out empty while one sound replaced another) do not split a stretch.
std::vector<Stretch> audibleStretches(std::span<const std::int16_t> samples,
                                      std::size_t bridge = 1323);

// The first and last audible sample as one stretch; nothing when all is silence.
std::optional<Stretch> audibleExtent(std::span<const std::int16_t> samples);

// How long something was heard, in seconds: the audible stretches added up, so that a dropout of
// the sound server (which delays the rest of a sound) neither adds nor removes time.
double audibleSeconds(std::span<const std::int16_t> samples, int rate);

// The frequency of a pure tone in Hz, from its zero crossings within the audible stretches.
double toneFrequency(std::span<const std::int16_t> samples, int rate);

// One step of a sound cut into steps of 20 ms, with the frequency of the tone in it.
struct ToneStep {
    std::size_t begin;
    double frequency;
};

// The sound in steps of 20 ms. Only steps audible throughout are kept: a step with a dropout of
// the sound server in it (one of half a millisecond is enough), or the silence before or after a
// sound, says nothing about the tone.
std::vector<ToneStep> toneSteps(std::span<const std::int16_t> samples, int rate);

// The start of the first step whose tone is above `frequency` Hz; nothing when there is none.
std::optional<std::size_t> firstStepAbove(std::span<const std::int16_t> samples, int rate,
                                          double frequency);

} // namespace hayakuchi::testsupport
