#pragma once

#include <string>
#include <string_view>

namespace hayakuchi {

// The text an error box shows for a failure's UTF-8 message: a full stop is appended unless the
// message is empty or the first byte of its last character is at most 0x2E (controls, blanks
// and "!" up to "."). A multi-byte last character always gets one, as a double-byte one would.
std::string errorBoxText(std::string_view message);

} // namespace hayakuchi
