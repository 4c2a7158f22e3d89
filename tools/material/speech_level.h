#pragma once

namespace hayakuchi {

inline constexpr int LowestLevel = 1;
inline constexpr int HighestLevel = 5;

// Difficulty 1..5 from the measured speech rate in morae per second.
int levelForRate(double moraePerSecond);

} // namespace hayakuchi
