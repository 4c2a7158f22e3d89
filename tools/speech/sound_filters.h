#pragma once

#include <array>
#include <numbers>

namespace hayakuchi {

// Mains hum (50 or 60 Hz) and a fan's rumble lie below this; the voice's harmonics that carry
// its loudness lie above it.
inline constexpr double HumCutHz = 150;

// A second-order section's coefficients, a0 = 1 (the audio EQ cookbook's filters).
struct FilterSection {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;

    // A Butterworth high- or low-pass section with the given Q.
    static FilterSection pass(double sampleRate, double cornerHz, double q, bool high);
    // A band-pass whose peak gain is 1, between `lowHz` and `highHz` at its −3 dB points.
    static FilterSection band(double sampleRate, double lowHz, double highHz);
};

// The Q of the two sections of a fourth-order Butterworth filter.
inline constexpr std::array<double, 2> FourthOrderQ = {0.54119610, 1.30656296};

// A fourth-order Butterworth high- or low-pass, one sample at a time, in transposed direct
// form II (two numbers of state per section, the shortest chain from one sample to the next).
class FourthOrderFilter {
public:
    FourthOrderFilter(double sampleRate, double cornerHz, bool high);

    double operator()(double x) {
        for (std::size_t k = 0; k < sections_.size(); ++k) {
            const FilterSection& s = sections_[k];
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
    std::array<FilterSection, 2> sections_;
    std::array<State, 2> states_{};
};

} // namespace hayakuchi
