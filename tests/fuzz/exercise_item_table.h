#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace hayakuchi {

// Reads arbitrary bytes as an item-list file and runs play next and see answer at every position.
// The first byte picks the decimal separator. Drill failures are expected and swallowed; any
// other exception, crash or sanitizer report is a finding.
void exerciseItemTable(std::span<const std::uint8_t> data);

} // namespace hayakuchi
