#include "core/utf8_text.h"

namespace hayakuchi {

std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& i) {
    if (i >= text.size())
        return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    const std::size_t length = lead >= 0xC2 && lead < 0xE0   ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    if (length == 0 || i + length > text.size())
        return std::nullopt;
    char32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        code = (code << 6) | (next & 0x3F);
    }
    const char32_t lowest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    i += length;
    return code;
}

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

std::string toKatakana(std::string_view utf8) {
    std::string katakana;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const std::optional<char32_t> code = nextCodePoint(utf8, i);
        if (!code) {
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
