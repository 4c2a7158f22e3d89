#pragma once

#include <string>
#include <string_view>

namespace hayakuchi {

// True for a byte that starts a two-byte character in code page 932.
constexpr bool isLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Decodes code page 932 bytes (the item-list file's text) to UTF-8 for the screen; a byte that
// does not start a valid character becomes U+FFFD and decoding goes on after it.
std::string decodeCp932(std::string_view bytes);

// Encodes UTF-8 text to code page 932; a character it lacks fails with std::invalid_argument.
// Used to write material files and test fixtures.
std::string encodeCp932(std::string_view utf8);

} // namespace hayakuchi
