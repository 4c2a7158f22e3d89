/*
 * Converts between UTF-8 bytes and code points, guesses whether bytes are Japanese UTF-8, and maps
 * kana between its two scripts. The functions that read UTF-8 all step through it with
 * nextCodePoint, which leaves the index alone on failure; each caller therefore has to stop or
 * step over the bad byte itself, or it would loop forever.
 */
#include "core/utf8_text.h"

namespace hayakuchi {
namespace {

bool isJapanese(char32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || // CJK punctuation, hiragana, katakana
           (c >= 0x3400 && c <= 0x9FFF) || // kanji
           (c >= 0xF900 && c <= 0xFAFF) || // compatibility kanji
           (c >= 0xFF01 && c <= 0xFF9F) || // full-width forms, half-width katakana
           (c >= 0x2010 && c <= 0x2312) || // dashes, quotes, arrows, ★ and other symbols
           (c >= 0x25A0 && c <= 0x266F);
}

} // namespace

std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& i) {
    if (i >= text.size())
        return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // The lead byte tells the length. C0 and C1 could only begin overlong forms and F5 upwards
    // would exceed U+10FFFF, so they get 0, as do continuation bytes.
    const std::size_t length = lead >= 0xC2 && lead < 0xE0   ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    if (length == 0 || i + length > text.size())
        return std::nullopt;
    // Keeps the lead byte's payload: 5, 4 or 3 bits for lengths 2, 3 and 4. For あ (E3 81 82), E3
    // gives 3, adding 81 makes 0xC1, and adding 82 makes 0x3042.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        code = (code << 6) | (next & 0x3F);
    }
    // A code below the least value that needs this length is an overlong form.
    const char32_t lowest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    // Moved only now, after every check, so that a failed call leaves i where it was.
    i += length;
    return code;
}

// Each continuation byte carries six bits, highest first, so the shifts fall by 6 down to the last
// byte.
std::string utf8Character(char32_t code) {
    std::string bytes;
    if (code < 0x80) {
        bytes += static_cast<char>(code);
    } else if (code < 0x800) {
        bytes += static_cast<char>(0xC0 | code >> 6);
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        bytes += static_cast<char>(0xE0 | code >> 12);
        bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | code >> 18);
        bytes += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
    return bytes;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();)
        if (!nextCodePoint(text, i))
            return false;
    return true;
}

bool looksLikeUtf8(std::string_view bytes) {
    const bool marked = bytes.starts_with(Utf8ByteOrderMark);
    int wide = 0;
    int japanese = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::optional<char32_t> code = nextCodePoint(bytes, i);
        if (!code) {
            // Only the last character may be cut off, where a start of the file was given.
            if (bytes.size() - i < 4 && static_cast<unsigned char>(bytes[i]) >= 0xC2) {
                // Skips the continuation bytes after the lead. If they reach the end, the
                // character was cut off and the counts so far decide; if another byte comes first,
                // the text is malformed.
                std::size_t k = i + 1;
                while (k < bytes.size() && (static_cast<unsigned char>(bytes[k]) & 0xC0) == 0x80)
                    ++k;
                if (k == bytes.size())
                    break;
            }
            return false;
        }
        if (*code >= 0x80) {
            ++wide;
            japanese += isJapanese(*code) ? 1 : 0;
        }
    }
    // Plain ASCII without the mark gives false, as wide is 0. Of 3 wide characters, 1 Japanese is
    // too few (2 < 3) and 2 are enough (4 >= 3).
    return marked || (wide > 0 && 2 * japanese >= wide);
}

std::string toKatakana(std::string_view utf8) {
    std::string katakana;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const std::optional<char32_t> code = nextCodePoint(utf8, i);
        if (!code) {
            // A byte that does not decode is copied unchanged, and the reading goes on after it.
            katakana += utf8[i++];
            continue;
        }
        // ぁ..ゖ and ゝゞ sit 0x60 below their katakana.
        if ((*code >= U'ぁ' && *code <= U'ゖ') || *code == U'ゝ' || *code == U'ゞ')
            katakana += utf8Character(*code + 0x60);
        else
            katakana += utf8.substr(start, i - start);
    }
    return katakana;
}

std::u32string toHiragana(std::u32string_view text) {
    std::u32string hiragana(text);
    for (char32_t& c : hiragana)
        // ァ..ヶ and ヽヾ sit 0x60 above their hiragana.
        if ((c >= U'ァ' && c <= U'ヶ') || c == U'ヽ' || c == U'ヾ')
            c -= 0x60;
    return hiragana;
}

// Each bad byte gets its own U+FFFD, so a three-byte character cut after two bytes becomes two of
// them.
std::u32string codePoints(std::string_view utf8) {
    std::u32string text;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::optional<char32_t> code = nextCodePoint(utf8, i);
        if (code) {
            text += *code;
        } else {
            text += U'\uFFFD';
            ++i;
        }
    }
    return text;
}

std::string toUtf8(std::u32string_view text) {
    std::string utf8;
    for (const char32_t c : text)
        utf8 += utf8Character(c);
    return utf8;
}

} // namespace hayakuchi
