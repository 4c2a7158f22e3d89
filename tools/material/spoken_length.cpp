#include "tools/material/spoken_length.h"

#include <cmath>
#include <optional>

namespace hayakuchi {
namespace {

constexpr double WindowSeconds = 0.02;
constexpr double SpeechSeconds = 0.05;
constexpr double ThresholdShare = 0.01; // of full scale

// The root mean square over a sliding window of the last samples, all channels together.
class LoudnessWindow {
public:
    explicit LoudnessWindow(std::size_t size) : squares_(std::max<std::size_t>(size, 1), 0.0) {}

    // The loudness the window would have with `sample` in place of its oldest one.
    double loudnessWith(std::int16_t sample) const {
        const double square = static_cast<double>(sample) * sample;
        return std::sqrt((sum_ - squares_[oldest_] + square) / squares_.size());
    }

    void push(std::int16_t sample) {
        const double square = static_cast<double>(sample) * sample;
        sum_ += square - squares_[oldest_];
        squares_[oldest_] = square;
        oldest_ = (oldest_ + 1) % squares_.size();
    }

private:
    std::vector<double> squares_;
    std::size_t oldest_ = 0;
    double sum_ = 0.0;
};

// The first frame of the first run of `runFrames` loud frames, walking the frames in the order
// given by frameAt (0, 1, 2, … or from the end backwards).
template <typename FrameAt>
std::optional<std::size_t> firstLoudRun(const Recording& recording, FrameAt frameAt) {
    const std::size_t frames = recording.frameCount();
    const auto channels = static_cast<std::size_t>(recording.channels);
    const auto window = static_cast<std::size_t>(recording.sampleRate * WindowSeconds) * channels;
    const auto runFrames = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::lround(recording.sampleRate * SpeechSeconds)));
    // A 16-bit sample's loudness is compared in whole steps, as sox compares it.
    const double threshold = ThresholdShare * 32768.0;
    LoudnessWindow loudness(window);
    std::size_t run = 0;
    for (std::size_t step = 0; step < frames; ++step) {
        const std::size_t frame = frameAt(step);
        const std::int16_t* samples = recording.samples.data() + frame * channels;
        bool loud = false;
        for (std::size_t c = 0; c < channels; ++c)
            loud = loud || std::round(loudness.loudnessWith(samples[c])) > threshold;
        for (std::size_t c = 0; c < channels; ++c)
            loudness.push(samples[c]);
        run = loud ? run + 1 : 0;
        if (run == runFrames)
            return step + 1 - runFrames;
    }
    return std::nullopt;
}

} // namespace

SpokenPart findSpokenPart(const Recording& recording) {
    const std::size_t frames = recording.frameCount();
    const std::optional<std::size_t> first =
        firstLoudRun(recording, [](std::size_t step) { return step; });
    if (!first)
        return {};
    const std::optional<std::size_t> fromEnd =
        firstLoudRun(recording, [frames](std::size_t step) { return frames - 1 - step; });
    const std::size_t end = frames - *fromEnd;
    return end > *first ? SpokenPart{*first, end} : SpokenPart{};
}

double spokenSeconds(const Recording& recording) {
    return recording.sampleRate > 0
               ? static_cast<double>(findSpokenPart(recording).frameCount()) / recording.sampleRate
               : 0.0;
}

} // namespace hayakuchi
