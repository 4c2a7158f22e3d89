#pragma once

#include "tools/speech/recording.h"

#include <cstddef>
#include <vector>

namespace hayakuchi {

// How loud a recording is, frame by frame, where speech is heard. The sound is first freed of
// hum and rumble below speech (a fourth-order high-pass at 150 Hz), then measured as a whole
// and in four bands from 150 Hz up to 7 kHz (fewer at low sample rates), every channel's
// energy together. Loudness is the mean square over a frame, with full scale as 1.
struct SpeechBands {
    static constexpr double FrameSeconds = 0.01;

    std::size_t frameLength = 0; // the recording's frames (one sample per channel) in a frame
    std::size_t frameCount = 0;  // a last, shorter frame is left out
    std::size_t bandCount = 0;
    std::vector<double> whole; // per frame: the hum-filtered sound
    std::vector<double> bands; // per frame and band: bands[frame * bandCount + band]

    double band(std::size_t frame, std::size_t index) const {
        return bands[frame * bandCount + index];
    }
};

SpeechBands measureSpeechBands(const Recording& recording);

} // namespace hayakuchi
