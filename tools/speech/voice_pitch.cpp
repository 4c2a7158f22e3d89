#include "tools/speech/voice_pitch.h"

#include "tools/speech/sound_filters.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hayakuchi {
namespace {

// A voice's fundamental and first harmonics, kept at a rate of about 4 kHz.
constexpr double VoiceTopHz = 1000;
constexpr int VoiceRateHz = 4000;
constexpr double WindowSeconds = 0.03;
constexpr double LowestPitchHz = 75;
constexpr double HighestPitchHz = 400;
// The filters start this long before the stretch, on the sound before it, to settle.
constexpr double SettleSeconds = 0.02;

} // namespace

double pitchStrength(const Recording& recording, std::size_t centre) {
    if (recording.sampleRate <= 0 || recording.channels <= 0)
        return 0;
    const auto step = static_cast<std::size_t>(std::max(1, recording.sampleRate / VoiceRateHz));
    const double voiceRate = static_cast<double>(recording.sampleRate) / step;
    const auto window = static_cast<std::size_t>(voiceRate * WindowSeconds);
    const auto shortest = static_cast<std::size_t>(voiceRate / HighestPitchHz);
    const auto longest = static_cast<std::size_t>(voiceRate / LowestPitchHz);
    const std::size_t before = window / 2 * step;
    const auto settle = static_cast<std::size_t>(recording.sampleRate * SettleSeconds);
    const std::size_t to = centre - before + (window + longest) * step;
    if (window == 0 || centre < before + settle || to > recording.frameCount())
        return 0;

    // The channels together, freed of hum and of what lies above a voice's first harmonics,
    // kept at every step-th sample.
    const auto channels = static_cast<std::size_t>(recording.channels);
    FourthOrderFilter hum(recording.sampleRate, HumCutHz, true);
    FourthOrderFilter low(recording.sampleRate, VoiceTopHz, false);
    std::vector<double> x;
    x.reserve(window + longest);
    const std::size_t from = centre - before;
    for (std::size_t k = from - settle; k < to; ++k) {
        double sum = 0;
        for (std::size_t c = 0; c < channels; ++c)
            sum += recording.samples[k * channels + c];
        const double voice = low(hum(sum / (32768.0 * static_cast<double>(channels))));
        if (k >= from && (k - from) % step == 0)
            x.push_back(voice);
    }

    double own = 0;
    for (std::size_t n = 0; n < window; ++n)
        own += x[n] * x[n];
    // The energy of the shifted window, carried from one period to the next.
    double shifted = 0;
    for (std::size_t n = shortest; n < shortest + window; ++n)
        shifted += x[n] * x[n];
    double strongest = 0;
    for (std::size_t lag = shortest; lag <= longest; ++lag) {
        double cross = 0;
        for (std::size_t n = 0; n < window; ++n)
            cross += x[n] * x[n + lag];
        if (own > 0 && shifted > 0)
            strongest = std::max(strongest, cross / std::sqrt(own * shifted));
        if (lag < longest)
            shifted += x[lag + window] * x[lag + window] - x[lag] * x[lag];
    }
    return strongest;
}

} // namespace hayakuchi
