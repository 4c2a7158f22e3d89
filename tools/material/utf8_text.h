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

} // namespace hayakuchi
