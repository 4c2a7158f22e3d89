#include "tools/material/speech_level.h"

#include <array>

namespace hayakuchi {

int levelForRate(double moraePerSecond) {
    constexpr std::array<double, 4> lowestOfLevel = {7.5, 9.5, 11.5, 13.5}; // levels 2..5
    int level = LowestLevel;
    for (double threshold : lowestOfLevel)
        if (moraePerSecond >= threshold)
            ++level;
    return level;
}

} // namespace hayakuchi
