#include "tools/speech/speech_bands.h"

#include "tools/speech/sound_filters.h"

#include <array>
#include <cmath>

namespace hayakuchi {
namespace {

// The bands' edges: one for a voice's lowest harmonics and first formant, one for the first
// and second formants, one for the higher formants, one for hissing consonants. Each band's
// own background can be told apart from the speech in it.
constexpr std::array<double, 5> BandEdgesHz = {150, 500, 1200, 3000, 7000};

// Four numbers worked on together: one for each part of the recording filtered side by side.
using Lanes = float __attribute__((vector_size(16)));
constexpr std::size_t Parts = 4;

// A second-order section applied to four parts of the recording at once, in transposed direct
// form II. The parts' chains are independent, so the processor works on them together instead
// of waiting for each step of one; a filter on a single part spent most of its time waiting.
class PartsSection {
public:
    PartsSection() = default;
    explicit PartsSection(const FilterSection& s)
        : b0_(Lanes{} + static_cast<float>(s.b0)), b1_(Lanes{} + static_cast<float>(s.b1)),
          b2_(Lanes{} + static_cast<float>(s.b2)), a1_(Lanes{} + static_cast<float>(s.a1)),
          a2_(Lanes{} + static_cast<float>(s.a2)) {}

    Lanes operator()(Lanes x) {
        const Lanes y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    Lanes b0_{}, b1_{}, b2_{}, a1_{}, a2_{};
    Lanes z1_{}, z2_{};
};

// Each part's filters start this long before the part, on the sound before it: by its first
// frame the slowest of them, the hum filter, has forgotten where it started to within 90 dB.
constexpr double SettleSeconds = 0.03;

std::size_t bandCountFor(int sampleRate) {
    std::size_t count = 0;
    // A band is kept while its upper edge stays clear of the Nyquist frequency.
    while (count + 1 < BandEdgesHz.size() && BandEdgesHz[count + 1] <= 0.45 * sampleRate)
        ++count;
    return count;
}

} // namespace

SpeechBands measureSpeechBands(const Recording& recording) {
    SpeechBands measured;
    if (recording.sampleRate <= 0 || recording.channels <= 0)
        return measured;
    const auto channels = static_cast<std::size_t>(recording.channels);
    const double rate = recording.sampleRate;
    const std::size_t frameLength = measured.frameLength = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::lround(rate * SpeechBands::FrameSeconds)));
    const std::size_t bandCount = measured.bandCount = bandCountFor(recording.sampleRate);
    const std::size_t frames = measured.frameCount = recording.frameCount() / frameLength;
    measured.whole.assign(frames, 0.0);
    measured.bands.assign(frames * bandCount, 0.0);
    if (frames == 0)
        return measured;

    // The recording is cut into Parts runs of whole frames, filtered side by side.
    std::array<std::size_t, Parts + 1> partStart{};
    for (std::size_t p = 0; p <= Parts; ++p)
        partStart[p] = frames * p / Parts;
    std::size_t longestPart = 0;
    for (std::size_t p = 0; p < Parts; ++p)
        longestPart = std::max(longestPart, partStart[p + 1] - partStart[p]);
    const auto settle = static_cast<std::size_t>(rate * SettleSeconds);

    const PartsSection humFirst(FilterSection::pass(rate, HumCutHz, FourthOrderQ[0], true));
    const PartsSection humSecond(FilterSection::pass(rate, HumCutHz, FourthOrderQ[1], true));
    std::array<PartsSection, BandEdgesHz.size() - 1> bandFilters{};
    for (std::size_t b = 0; b < bandCount; ++b)
        bandFilters[b] =
            PartsSection(FilterSection::band(rate, BandEdgesHz[b], BandEdgesHz[b + 1]));

    const std::size_t length = frames * frameLength;
    for (std::size_t c = 0; c < channels; ++c) {
        std::array<PartsSection, 2> hum = {humFirst, humSecond};
        std::array<PartsSection, BandEdgesHz.size() - 1> band = bandFilters;
        // At step 0 each part reads the sample `settle` before its first frame; before the
        // recording's start and after its end there is silence.
        const auto sampleAt = [&](std::size_t step) {
            Lanes x;
            for (std::size_t p = 0; p < Parts; ++p) {
                const std::size_t at = partStart[p] * frameLength + step - settle;
                x[p] = at < length ? recording.samples[at * channels + c] / 32768.0F : 0.0F;
            }
            // A sound far below hearing (−200 dBFS) at the highest frequency keeps the filters
            // from fading into subnormal numbers in digital silence, which made measuring a
            // recording with 2 s of it twice as slow.
            return x + (step % 2 == 0 ? 1e-10F : -1e-10F);
        };
        for (std::size_t step = 0; step < settle; ++step) {
            const Lanes heard = hum[1](hum[0](sampleAt(step)));
            for (std::size_t b = 0; b < bandCount; ++b)
                band[b](heard);
        }
        for (std::size_t frame = 0; frame < longestPart; ++frame) {
            Lanes whole{};
            std::array<Lanes, BandEdgesHz.size() - 1> energies{};
            for (std::size_t k = 0; k < frameLength; ++k) {
                const std::size_t step = settle + frame * frameLength + k;
                const Lanes heard = hum[1](hum[0](sampleAt(step)));
                whole += heard * heard;
                for (std::size_t b = 0; b < bandCount; ++b) {
                    const Lanes inBand = band[b](heard);
                    energies[b] += inBand * inBand;
                }
            }
            for (std::size_t p = 0; p < Parts; ++p) {
                if (frame >= partStart[p + 1] - partStart[p])
                    continue;
                const std::size_t at = partStart[p] + frame;
                measured.whole[at] += whole[p];
                for (std::size_t b = 0; b < bandCount; ++b)
                    measured.bands[at * bandCount + b] += energies[b][p];
            }
        }
    }
    const double perFrame = 1.0 / static_cast<double>(frameLength * channels);
    for (double& energy : measured.whole)
        energy *= perFrame;
    for (double& energy : measured.bands)
        energy *= perFrame;
    return measured;
}

} // namespace hayakuchi
