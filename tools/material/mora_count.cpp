#include "tools/material/mora_count.h"

#include <stdexcept>
#include <string>

namespace hayakuchi {
namespace {

// Decodes one UTF-8 character at text[i] and moves i past it.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (i + length > text.size())
        throw std::invalid_argument("cut-off UTF-8 character in spoken text");
    char32_t code = length == 1   ? lead
                    : length == 2 ? lead & 0x1F
                    : length == 3 ? lead & 0x0F
                                  : lead & 0x07;
    for (int k = 1; k < length; ++k)
        code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += length;
    return code;
}

bool isSmallGlide(char32_t c) {
    // ぁぃぅぇぉ ゃゅょ ゎ and the katakana ァィゥェォ ャュョ ヮ.
    constexpr std::u32string_view glides = U"ぁぃぅぇぉゃゅょゎァィゥェォャュョヮ";
    return glides.find(c) != std::u32string_view::npos;
}

bool isKana(char32_t c) {
    return (c >= U'ぁ' && c <= U'ゖ') || (c >= U'ァ' && c <= U'ヺ') || c == U'ー';
}

bool isPause(char32_t c) {
    return c == U'、' || c == U'。' || c == U'？' || c == U'！';
}

} // namespace

int countMorae(std::string_view kana) {
    int morae = 0;
    for (std::size_t i = 0; i < kana.size();) {
        const char32_t c = nextCodePoint(kana, i);
        if (isPause(c) || isSmallGlide(c))
            continue;
        if (!isKana(c))
            throw std::invalid_argument("spoken text holds a character that is not kana: " +
                                        std::string(kana));
        ++morae;
    }
    return morae;
}

} // namespace hayakuchi
