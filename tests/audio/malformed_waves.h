#pragma once

#include "tests/audio/tone_files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hayakuchi::testsupport {

// The parts of a WAVE file, with the sizes it declares where they may lie.
struct WaveParts {
    std::uint16_t formatTag = 1; // PCM
    std::uint16_t channels = 1;
    std::uint32_t rate = 44100;
    std::uint16_t blockAlign = 2;
    std::uint16_t bits = 16;
    std::vector<std::uint8_t> fmtExtra; // cbSize and what follows, for compressed encodings
    std::vector<std::uint8_t> data;
    std::optional<std::uint32_t> riffSize;
    std::optional<std::uint32_t> fmtSize;
    std::optional<std::uint32_t> dataSize;
    std::optional<std::size_t> cutAt; // the file ends after this many bytes
};

// The file those parts make, sizes declared as given or else as they are.
std::vector<std::uint8_t> waveFile(const WaveParts& parts);

// A recording of 2 GiB in the folder: a 44-byte header declaring 2 GiB of 16-bit mono samples,
// the rest a hole that reads as silence, so that reading it all takes seconds. Returns its path.
std::string writeHugeWave(const ScratchFolder& folder, const std::string& name);

// A damaged or hostile WAVE file, built byte by byte.
struct MalformedWave {
    std::string name;
    std::vector<std::uint8_t> bytes;
    // How much of it may be heard: the sound a damaged file still holds intact, 0 for none.
    double audibleSeconds;
};

// The set played by the tests: truncated files, impossible formats, lying chunk sizes, files
// that are no WAVE at all, ADPCM with a bad block size.
std::vector<MalformedWave> malformedWaves();

} // namespace hayakuchi::testsupport
