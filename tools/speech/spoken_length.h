#pragma once

#include "tools/speech/recording.h"

#include <optional>
#include <string>

namespace hayakuchi {

// A spoken part shorter than this means the speech is missing, not fast.
inline constexpr double ShortestSpeechSeconds = 0.2;

// Levels are given in dBFS, never below this: 16-bit sound holds nothing quieter.
inline constexpr double SilenceFloorDbfs = -96;

// A recording never louder than this holds nothing but the last bit of its samples flickering
// (one step of 16-bit sound is −90 dBFS).
inline constexpr double SilentBelowDbfs = -90;

// Speech less far above its background than this cannot be told from it well enough to
// measure where it starts and ends.
inline constexpr double LeastContrastDb = 10;

// Where the speech in a recording starts and ends, in frames: [first, end).
struct SpokenPart {
    std::size_t first = 0;
    std::size_t end = 0;
    std::size_t frameCount() const { return end - first; }
};

// What was heard in a recording. Levels are measured above 150 Hz (hum and rumble left out)
// over 30 ms: the background is the level the quietest 50 ms of the recording stay under, the
// speech level its loudest stretch of 70 ms.
struct SpeechMeasurement {
    SpokenPart part; // empty when no speech stands out from the background
    double spokenSeconds = 0;
    double backgroundDbfs = SilenceFloorDbfs;
    double speechDbfs = SilenceFloorDbfs;

    double contrastDb() const { return speechDbfs - backgroundDbfs; }
};

// Finds the spoken part against the recording's own background. Its core runs from the first
// to the last voiced sound (30 ms with a voice's pitch) within 15 dB of the loudest speech and
// at least half way from the background up to it; breath, clicks and knocks have no pitch and
// are left out however loud they are. From the core outwards the part takes in every 10 ms
// whose sound still stands out, band by band, from that band's background (or, in a clean
// recording, lies within 30 dB of the band's loudest), across gaps of up to 50 ms: the soft
// consonants and endings around the voiced sounds. Nothing is measured when the speech is
// less than LeastContrastDb above the background.
SpeechMeasurement measureSpeech(const Recording& recording);

// Why a recording's spoken length cannot be used, to follow its name: "it is silent",
// "speech only 6 dB above the background (−31 dBFS)", "no speech stands out …". Nothing when
// it can be used.
std::optional<std::string> unmeasurableReason(const SpeechMeasurement& measured);

// A level as shown to the teacher: "−31 dBFS".
std::string dbfsText(double dbfs);

} // namespace hayakuchi
