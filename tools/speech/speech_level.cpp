#include "tools/speech/speech_level.h"

#include "tools/plumbing/item_list_file.h"

#include <array>
#include <charconv>

namespace hayakuchi {

int levelForRate(double moraePerSecond) {
    constexpr std::array<double, 4> lowestOfLevel = {7.5, 9.5, 11.5, 13.5}; // levels 2..5
    int level = LowestLevel;
    for (double threshold : lowestOfLevel)
        if (moraePerSecond >= threshold)
            ++level;
    return level;
}

ItemRate measuredRate(int morae, double spokenSeconds, char decimalSeparator) {
    const double rate = morae / spokenSeconds;
    // Read back from its written form with a full stop, whatever separator the file gets.
    const std::string written = formatRate(rate);
    double writtenRate = 0;
    std::from_chars(written.data(), written.data() + written.size(), writtenRate);
    return {formatRate(rate, decimalSeparator), levelForRate(writtenRate)};
}

} // namespace hayakuchi
