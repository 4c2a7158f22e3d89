#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace hayakuchi {

// Decodes arbitrary bytes as a recording, the way a request does, and converts it to a fixed
// device format piece by piece, at full speed and slowed through the stretcher. Only about the
// first second of output is converted: a tiny file may claim an hour at a rate of one sample a
// second, and converting it whole would only slow the fuzzer down. Any crash or sanitizer report is
// a finding.
void exerciseWaveRecording(std::span<const std::uint8_t> data);

} // namespace hayakuchi
