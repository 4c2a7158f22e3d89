#include "tools/speech/sound_filters.h"

#include <cmath>

namespace hayakuchi {

FilterSection FilterSection::pass(double sampleRate, double cornerHz, double q, bool high) {
    const double w = 2 * std::numbers::pi * cornerHz / sampleRate;
    const double alpha = std::sin(w) / (2 * q);
    const double cosW = std::cos(w);
    const double a0 = 1 + alpha;
    const double edge = (high ? 1 + cosW : 1 - cosW) / 2;
    return {edge / a0, (high ? -2 : 2) * edge / a0, edge / a0, -2 * cosW / a0, (1 - alpha) / a0};
}

FilterSection FilterSection::band(double sampleRate, double lowHz, double highHz) {
    const double centre = std::sqrt(lowHz * highHz);
    const double w = 2 * std::numbers::pi * centre / sampleRate;
    const double alpha = std::sin(w) / (2 * centre / (highHz - lowHz));
    const double a0 = 1 + alpha;
    return {alpha / a0, 0, -alpha / a0, -2 * std::cos(w) / a0, (1 - alpha) / a0};
}

FourthOrderFilter::FourthOrderFilter(double sampleRate, double cornerHz, bool high)
    : sections_{FilterSection::pass(sampleRate, cornerHz, FourthOrderQ[0], high),
                FilterSection::pass(sampleRate, cornerHz, FourthOrderQ[1], high)} {}

} // namespace hayakuchi
