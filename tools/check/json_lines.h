#pragma once

#include "tools/check/position_check.h"

#include <string>
#include <string_view>

namespace hayakuchi {

// A JSON string literal for UTF-8 text: quotes, backslashes and control characters escaped,
// everything else passed through.
std::string jsonString(std::string_view utf8);

// One position as a JSON object on one line (no line end): position, cells, then the keys of
// the steps that took effect, then the error if a step failed.
std::string jsonLine(const PositionCheck& check);

} // namespace hayakuchi
