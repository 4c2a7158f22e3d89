#include "core/review_schedule.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hayakuchi {

namespace {

// FSRS-5's default parameters w0 … w18, as published.
constexpr std::array<double, 19> W = {0.40255, 1.18385, 3.173,  15.69105, 7.1949, 0.5345, 1.4604,
                                      0.0046,  1.54575, 0.1192, 1.01925,  1.9395, 0.11,   0.29605,
                                      2.2698,  0.2315,  2.9898, 0.51655,  0.6621};

// The forgetting curve R(t, S) = (1 + Factor · t / S)^Decay, whose Factor makes R(S, S) = 0.9.
constexpr double Decay = -0.5;
constexpr double Factor = 19.0 / 81.0;
constexpr double DesiredRetention = 0.9;
constexpr int LongestInterval = 36500;
// Keeps a stability from reaching zero, where the curve has no meaning.
constexpr double LeastStability = 0.01;

double w(int i) {
    return W[static_cast<std::size_t>(i)];
}

double g(Grade grade) {
    return static_cast<double>(static_cast<int>(grade));
}

double clampedDifficulty(double difficulty) {
    return std::clamp(difficulty, 1.0, 10.0);
}

// D0(G) = w4 − e^(w5 · (G − 1)) + 1, before clamping.
double initialDifficulty(Grade grade) {
    return w(4) - std::exp(w(5) * (g(grade) - 1.0)) + 1.0;
}

// ΔD = −w6 · (G − 3), damped linearly as D nears 10; then a pull of weight w7 back towards
// D0(Easy).
double nextDifficulty(double difficulty, Grade grade) {
    const double change = -w(6) * (g(grade) - 3.0);
    const double damped = difficulty + change * (10.0 - difficulty) / 9.0;
    return clampedDifficulty(w(7) * initialDifficulty(Grade::Easy) + (1.0 - w(7)) * damped);
}

// S'r = S · (e^w8 · (11 − D) · S^−w9 · (e^(w10 · (1 − R)) − 1) · w15 for Hard · w16 for Easy + 1).
double stabilityAfterRecall(const ItemMemory& memory, double recall, Grade grade) {
    const double hardPenalty = grade == Grade::Hard ? w(15) : 1.0;
    const double easyBonus = grade == Grade::Easy ? w(16) : 1.0;
    const double s = memory.stability;
    return s * (std::exp(w(8)) * (11.0 - memory.difficulty) * std::pow(s, -w(9)) *
                    (std::exp(w(10) * (1.0 - recall)) - 1.0) * hardPenalty * easyBonus +
                1.0);
}

// S'f = w11 · D^−w12 · ((S + 1)^w13 − 1) · e^(w14 · (1 − R)), never above the stability before.
double stabilityAfterForgetting(const ItemMemory& memory, double recall) {
    const double s = memory.stability;
    const double after = w(11) * std::pow(memory.difficulty, -w(12)) *
                         (std::pow(s + 1.0, w(13)) - 1.0) * std::exp(w(14) * (1.0 - recall));
    return std::min(after, s);
}

// An answer on the same day: S' = S · e^(w17 · (G − 3 + w18)).
double stabilitySameDay(double stability, Grade grade) {
    return stability * std::exp(w(17) * (g(grade) - 3.0 + w(18)));
}

} // namespace

ItemMemory firstMemory(Grade grade) {
    return {w(static_cast<int>(grade) - 1), clampedDifficulty(initialDifficulty(grade))};
}

ItemMemory nextMemory(const ItemMemory& memory, int elapsedDays, Grade grade) {
    double stability = 0.0;
    if (elapsedDays <= 0) {
        stability = stabilitySameDay(memory.stability, grade);
    } else {
        const double recall = retrievability(elapsedDays, memory.stability);
        stability = grade == Grade::Again ? stabilityAfterForgetting(memory, recall)
                                          : stabilityAfterRecall(memory, recall, grade);
    }
    return {std::max(stability, LeastStability), nextDifficulty(memory.difficulty, grade)};
}

double retrievability(double elapsedDays, double stability) {
    return std::pow(1.0 + Factor * elapsedDays / stability, Decay);
}

int intervalDays(double stability) {
    const double days = stability / Factor * (std::pow(DesiredRetention, 1.0 / Decay) - 1.0);
    return static_cast<int>(std::clamp(std::round(days), 1.0, double{LongestInterval}));
}

} // namespace hayakuchi
