/*
 * Rewrites UTF-8 CSV text for tests as UTF-16 bytes or as tab-separated cells.
 */
#include "tests/support/saved_sheets.h"

#include "core/utf8_text.h"

#include <stdexcept>

namespace hayakuchi::testsupport {

std::string utf16WithByteOrderMark(std::string_view utf8, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    const auto unit = [&](char32_t value) {
        const char high = static_cast<char>(value >> 8);
        const char low = static_cast<char>(value & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    };
    for (std::size_t i = 0; i < utf8.size();) {
        // nextCodePoint moves i forward, so the loop has no step of its own.
        const std::optional<char32_t> code = nextCodePoint(utf8, i);
        if (!code)
            throw std::invalid_argument("not UTF-8: " + std::string(utf8));
        if (*code < 0x10000) {
            unit(*code);
        } else {
            // Code points past U+FFFF take two units: U+20BB7 less 0x10000 is 0x10BB7, which gives
            // 0xD842 and 0xDFB7.
            unit(0xD800 + ((*code - 0x10000) >> 10));
            unit(0xDC00 + ((*code - 0x10000) & 0x3FF));
        }
    }
    return bytes;
}

std::string tabSeparated(std::string_view csv) {
    std::string text(csv);
    bool quoted = false;
    for (char& c : text) {
        // A doubled quote inside a cell flips the state twice and so leaves it as it was.
        quoted = c == '"' ? !quoted : quoted;
        c = c == ',' && !quoted ? '\t' : c;
    }
    return text;
}

} // namespace hayakuchi::testsupport
