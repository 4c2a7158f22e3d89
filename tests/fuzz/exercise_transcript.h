#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace hayakuchi {

// Reads arbitrary bytes as a transcript file and checks what came out: problems stand on the
// file's lines, each line read has a stem and a sentence within the bounds, and writing the
// lines read gives a file that reads back the same, without problems. Each sentence's runs are
// also split again as MeCab's words would be. Any broken rule traps; a crash or sanitizer report
// is a finding too.
void exerciseTranscript(std::span<const std::uint8_t> data);

} // namespace hayakuchi
