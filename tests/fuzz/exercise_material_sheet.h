#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace hayakuchi {

// Reads arbitrary bytes as a teacher's sheet, with the drill's row limit and with a limit of
// two rows, and checks what came out: the text decoded is UTF-8 whatever the bytes, rows and
// problems stand where the sheet has lines and cells, no more rows than the limit. Any broken
// rule traps; a crash or sanitizer report is a finding too.
void exerciseMaterialSheet(std::span<const std::uint8_t> data);

} // namespace hayakuchi
