#include "tools/material/speech_bands.h"

#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace hayakuchi {
namespace {

// Mains hum (50 or 60 Hz) and a fan's rumble lie below this; the voice's harmonics that carry
// its loudness lie above it.
constexpr double HumCutHz = 150;

// The bands' edges: narrower where voiced speech has its strength, so that each band's own
// background can be told apart from the speech in it.
constexpr std::array<double, 9> BandEdgesHz = {150, 300, 500, 800, 1200, 2000, 3000, 4500, 7000};

// A voice's fundamental and first harmonics, kept at a rate of about 4 kHz to find its pitch.
constexpr double VoiceTopHz = 1000;
constexpr int VoiceRateHz = 4000;

// The Q of a second-order Butterworth section, and of the two sections of a fourth-order one.
constexpr double ButterworthQ = std::numbers::sqrt2 / 2;
constexpr std::array<double, 2> FourthOrderQ = {0.54119610, 1.30656296};

// A second-order section's coefficients (the audio EQ cookbook's high- and low-pass), a0 = 1.
struct Section {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;

    static Section pass(double sampleRate, double cornerHz, double q, bool high) {
        const double w = 2 * std::numbers::pi * cornerHz / sampleRate;
        const double alpha = std::sin(w) / (2 * q);
        const double cosW = std::cos(w);
        const double a0 = 1 + alpha;
        const double edge = (high ? 1 + cosW : 1 - cosW) / 2;
        return {edge / a0, (high ? -2 : 2) * edge / a0, edge / a0, -2 * cosW / a0,
                (1 - alpha) / a0};
    }
};

// One filter of fourth order from two sections, in transposed direct form II: two numbers of
// state per section, the shortest chain from one sample to the next.
class FourthOrder {
public:
    FourthOrder(double sampleRate, double cornerHz, bool high)
        : sections_{Section::pass(sampleRate, cornerHz, FourthOrderQ[0], high),
                    Section::pass(sampleRate, cornerHz, FourthOrderQ[1], high)} {}

    double operator()(double x) {
        for (std::size_t k = 0; k < sections_.size(); ++k) {
            const Section& s = sections_[k];
            State& state = states_[k];
            const double y = s.b0 * x + state.z1;
            state.z1 = s.b1 * x - s.a1 * y + state.z2;
            state.z2 = s.b2 * x - s.a2 * y;
            x = y;
        }
        return x;
    }

private:
    struct State {
        double z1 = 0, z2 = 0;
    };
    std::array<Section, 2> sections_;
    std::array<State, 2> states_{};
};

// Four bands' worth of one number, worked on together.
using Lanes = float __attribute__((vector_size(16)));

// Every band's filter pair (a high-pass at its lower edge, a low-pass at its upper edge) laid
// side by side in vectors of four bands: one step of all bands is a handful of vector
// operations, and the bands cost little more than the hum filter.
class BandBank {
public:
    static constexpr std::size_t Groups = (BandEdgesHz.size() - 1 + 3) / 4; // four bands each

    BandBank(double sampleRate, std::size_t bandCount) {
        for (std::size_t b = 0; b < bandCount; ++b) {
            set(high_[b / 4], b % 4, Section::pass(sampleRate, BandEdgesHz[b], ButterworthQ, true));
            set(low_[b / 4], b % 4,
                Section::pass(sampleRate, BandEdgesHz[b + 1], ButterworthQ, false));
        }
    }

    // Filters the samples in every band; returns each band's sum of squares, four to a group.
    std::array<Lanes, Groups> energies(std::span<const float> samples) {
        // Worked on in copies held in registers rather than through this object's memory,
        // which would put a store and a load into every step's chain.
        std::array<Stage, Groups> high = high_;
        std::array<Stage, Groups> low = low_;
        std::array<Lanes, Groups> sums{};
        for (const float x : samples) {
            const Lanes in = Lanes{} + x;
            for (std::size_t g = 0; g < Groups; ++g) {
                const Lanes y = run(low[g], run(high[g], in));
                sums[g] += y * y;
            }
        }
        high_ = high;
        low_ = low;
        return sums;
    }

private:
    struct Stage {
        Lanes b0{}, b1{}, b2{}, a1{}, a2{};
        Lanes z1{}, z2{};
    };

    static void set(Stage& stage, std::size_t lane, const Section& s) {
        stage.b0[lane] = static_cast<float>(s.b0);
        stage.b1[lane] = static_cast<float>(s.b1);
        stage.b2[lane] = static_cast<float>(s.b2);
        stage.a1[lane] = static_cast<float>(s.a1);
        stage.a2[lane] = static_cast<float>(s.a2);
    }

    static Lanes run(Stage& s, Lanes x) {
        const Lanes y = s.b0 * x + s.z1;
        s.z1 = s.b1 * x - s.a1 * y + s.z2;
        s.z2 = s.b2 * x - s.a2 * y;
        return y;
    }

    std::array<Stage, Groups> high_{}, low_{};
};

std::size_t bandCountFor(int sampleRate) {
    std::size_t count = 0;
    // A band is kept while its upper edge stays clear of the Nyquist frequency.
    while (count + 1 < BandEdgesHz.size() && BandEdgesHz[count + 1] <= 0.45 * sampleRate)
        ++count;
    return count;
}

} // namespace

double SpeechBands::pitchStrength(std::size_t frame) const {
    const auto window = static_cast<std::size_t>(voiceRate * 0.03);
    const auto shortest = static_cast<std::size_t>(voiceRate / 400);
    const auto longest = static_cast<std::size_t>(voiceRate / 75);
    const auto centre =
        static_cast<std::size_t>((static_cast<double>(frame) + 0.5) * FrameSeconds * voiceRate);
    if (window == 0 || centre < window / 2 || centre - window / 2 + window + longest > voice.size())
        return 0;
    const float* x = voice.data() + (centre - window / 2);
    double own = 0;
    for (std::size_t n = 0; n < window; ++n)
        own += static_cast<double>(x[n]) * x[n];
    double strongest = 0;
    for (std::size_t lag = shortest; lag <= longest; ++lag) {
        double cross = 0;
        double shifted = 0;
        for (std::size_t n = 0; n < window; ++n) {
            cross += static_cast<double>(x[n]) * x[n + lag];
            shifted += static_cast<double>(x[n + lag]) * x[n + lag];
        }
        if (own > 0 && shifted > 0)
            strongest = std::max(strongest, cross / std::sqrt(own * shifted));
    }
    return strongest;
}

SpeechBands measureSpeechBands(const Recording& recording) {
    SpeechBands measured;
    if (recording.sampleRate <= 0 || recording.channels <= 0)
        return measured;
    const auto channels = static_cast<std::size_t>(recording.channels);
    const double rate = recording.sampleRate;
    measured.frameLength = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::lround(rate * SpeechBands::FrameSeconds)));
    measured.bandCount = bandCountFor(recording.sampleRate);
    measured.frameCount = recording.frameCount() / measured.frameLength;
    measured.whole.assign(measured.frameCount, 0.0);
    measured.bands.assign(measured.frameCount * measured.bandCount, 0.0);

    const double scale = 1.0 / 32768.0;
    std::vector<double> mono(measured.frameCount * measured.frameLength, 0.0);
    std::vector<float> heard(measured.frameLength);
    for (std::size_t c = 0; c < channels; ++c) {
        FourthOrder humFilter(rate, HumCutHz, true);
        BandBank bank(rate, measured.bandCount);
        const std::int16_t* sample = recording.samples.data() + c;
        double* heardMono = mono.data();
        for (std::size_t frame = 0; frame < measured.frameCount; ++frame) {
            double whole = 0;
            for (std::size_t k = 0; k < measured.frameLength; ++k, sample += channels) {
                // A sound far below hearing (−200 dBFS) near the highest frequency keeps the
                // filters from fading into subnormal numbers in digital silence: without it, a
                // recording with 2 s of such silence took 6 times as long to measure.
                const double keepAlive = k % 2 == 0 ? 1e-10 : -1e-10;
                const double filtered = humFilter(*sample * scale + keepAlive);
                heard[k] = static_cast<float>(filtered);
                *heardMono++ += filtered;
                whole += filtered * filtered;
            }
            measured.whole[frame] += whole;
            const std::array<Lanes, BandBank::Groups> energies = bank.energies(heard);
            for (std::size_t b = 0; b < measured.bandCount; ++b)
                measured.bands[frame * measured.bandCount + b] += energies[b / 4][b % 4];
        }
    }
    const double perFrame = 1.0 / static_cast<double>(measured.frameLength * channels);
    for (double& energy : measured.whole)
        energy *= perFrame;
    for (double& energy : measured.bands)
        energy *= perFrame;

    const int step = std::max(1, recording.sampleRate / VoiceRateHz);
    measured.voiceRate = rate / step;
    FourthOrder voiceFilter(rate, VoiceTopHz, false);
    measured.voice.reserve(mono.size() / static_cast<std::size_t>(step) + 1);
    for (std::size_t k = 0; k < mono.size(); ++k) {
        const double low = voiceFilter(mono[k] / static_cast<double>(channels));
        if (k % static_cast<std::size_t>(step) == 0)
            measured.voice.push_back(static_cast<float>(low));
    }
    return measured;
}

} // namespace hayakuchi
