#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hayakuchi {

// Decodes the UTF-8 character at text[i] and moves i past it; nothing (and i unmoved) when
// the bytes there are not a well-formed character (overlong forms, surrogates, cut off).
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& i);

// The UTF-8 form of one code point.
std::string utf8Character(char32_t code);

// True when all of text is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

// Hiragana turned into the katakana of the same sound; everything else kept.
std::string toKatakana(std::string_view utf8);

// Katakana turned into the hiragana of the same sound (ヷ to ヺ, which have none, and ー kept).
std::u32string toHiragana(std::u32string_view text);

// The text's characters; a byte that is not UTF-8 stands as U+FFFD.
std::u32string codePoints(std::string_view utf8);

// The UTF-8 form of the characters.
std::string toUtf8(std::u32string_view text);

} // namespace hayakuchi
