#pragma once

#include <string>

namespace hayakuchi {

inline constexpr int LowestLevel = 1;
inline constexpr int HighestLevel = 5;

// Difficulty 1..5 from a speech rate in morae per second.
int levelForRate(double moraePerSecond);

// An item's speech rate as the item-list file holds it, and its level.
struct ItemRate {
    std::string written; // two decimals with the learners' decimal separator: "9.50"
    int level = 0;       // from the written rate, so that the stars agree with the file
};

// The rate of `morae` spoken in `spokenSeconds`, written as the drill reads it and levelled by
// what was written: a measured 9.497 is "9.50" and three stars. The demo and the material maker
// both set their items' rates and levels here.
ItemRate measuredRate(int morae, double spokenSeconds, char decimalSeparator = '.');

} // namespace hayakuchi
