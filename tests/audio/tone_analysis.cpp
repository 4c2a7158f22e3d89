#include "tests/audio/tone_analysis.h"

#include <cstdlib>

namespace hayakuchi::testsupport {

namespace {

// About -36 dBFS: far above the rounding noise of a silent stream, far below the test tones.
constexpr int AudibleLevel = 500;

bool audible(std::int16_t sample) {
    return std::abs(static_cast<int>(sample)) > AudibleLevel;
}

} // namespace

std::vector<Stretch> audibleStretches(std::span<const std::int16_t> samples, std::size_t bridge) {
    std::vector<Stretch> stretches;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (!audible(samples[i])) {
            continue;
        }
        // A tone crosses zero every cycle; short quiet runs inside it belong to it as well.
        if (!stretches.empty() && i - stretches.back().end <= bridge) {
            stretches.back().end = i + 1;
        } else {
            stretches.push_back({i, i + 1});
        }
    }
    return stretches;
}

std::optional<Stretch> audibleExtent(std::span<const std::int16_t> samples) {
    const auto stretches = audibleStretches(samples);
    if (stretches.empty()) {
        return std::nullopt;
    }
    return Stretch{stretches.front().begin, stretches.back().end};
}

namespace {

// Stretches split at any quiet run longer than 2 ms: a tone is quiet for a sample or so at each
// zero crossing, a dropout for much longer.
std::vector<Stretch> sounding(std::span<const std::int16_t> samples, int rate) {
    return audibleStretches(samples, static_cast<std::size_t>(rate / 500));
}

} // namespace

double audibleSeconds(std::span<const std::int16_t> samples, int rate) {
    std::size_t total = 0;
    for (const auto& stretch : sounding(samples, rate)) {
        total += stretch.length();
    }
    return static_cast<double>(total) / rate;
}

double toneFrequency(std::span<const std::int16_t> samples, int rate) {
    std::size_t crossings = 0;
    std::size_t length = 0;
    for (const auto& stretch : sounding(samples, rate)) {
        const auto part = samples.subspan(stretch.begin, stretch.length());
        bool positive = part[0] > 0;
        for (const auto sample : part) {
            // Hysteresis keeps quantisation noise near zero from counting as crossings.
            if (positive && sample < -AudibleLevel / 4) {
                positive = false;
                ++crossings;
            } else if (!positive && sample > AudibleLevel / 4) {
                positive = true;
                ++crossings;
            }
        }
        length += part.size();
    }
    return length == 0 ? 0 : static_cast<double>(crossings) / 2.0 * rate / length;
}

std::vector<ToneStep> toneSteps(std::span<const std::int16_t> samples, int rate) {
    const auto step = static_cast<std::size_t>(rate / 50);
    // A pause of the sound server as short as a millisecond takes crossings out of a step, and
    // its tone would read a tenth low; the tone's own quiet samples at its crossings last a few
    // hundredths of one.
    const auto pause = static_cast<std::size_t>(rate / 2000);
    std::vector<ToneStep> steps;
    for (std::size_t at = 0; at + step <= samples.size(); at += step) {
        const auto part = samples.subspan(at, step);
        const auto heard = audibleStretches(part, pause);
        if (heard.size() == 1 && heard[0].begin <= pause && heard[0].end + pause >= step) {
            steps.push_back({at, toneFrequency(part, rate)});
        }
    }
    return steps;
}

std::optional<std::size_t> firstStepAbove(std::span<const std::int16_t> samples, int rate,
                                          double frequency) {
    for (const auto& step : toneSteps(samples, rate)) {
        if (step.frequency > frequency) {
            return step.begin;
        }
    }
    return std::nullopt;
}

} // namespace hayakuchi::testsupport
