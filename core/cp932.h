#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hayakuchi {

// True for a byte that starts a two-byte character in code page 932.
constexpr bool isLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// A byte that starts no valid character: where it stands in the bytes decoded, and where its
// U+FFFD stands in the text made.
struct UndecodableByte {
    std::size_t byteOffset = 0;
    std::size_t textOffset = 0;
};

// Decodes code page 932 bytes (the item-list file's text) to UTF-8 for the screen; a byte that
// does not start a valid character becomes U+FFFD and decoding goes on after it. Each such byte
// is listed in undecodable, when given.
std::string decodeCp932(std::string_view bytes,
                        std::vector<UndecodableByte>* undecodable = nullptr);

// Encodes UTF-8 text to code page 932; a character it lacks fails with std::invalid_argument.
// Used to write material files and test fixtures.
std::string encodeCp932(std::string_view utf8);

} // namespace hayakuchi
