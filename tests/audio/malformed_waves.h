#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hayakuchi::testing {

// A damaged or hostile WAVE file, built byte by byte.
struct MalformedWave {
    std::string name;
    std::vector<std::uint8_t> bytes;
    // How much of it may be heard: the sound a damaged file still holds intact, 0 for none.
    double audible_seconds;
};

// The set played by the tests: truncated files, impossible formats, lying chunk sizes, files
// that are no WAVE at all, ADPCM with a bad block size.
std::vector<MalformedWave> malformed_waves();

} // namespace hayakuchi::testing
