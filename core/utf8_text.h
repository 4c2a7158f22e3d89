#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hayakuchi {

// What starts a file saved as UTF-8 with a byte-order mark.
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// Decodes the UTF-8 character at text[i] and moves i past it; nothing (and i unmoved) when
// the bytes there are not a well-formed character (overlong forms, surrogates, cut off).
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& i);

// The UTF-8 form of one code point.
std::string utf8Character(char32_t code);

// True when all of text is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

// True when bytes from a file teachers save read as UTF-8 Japanese rather than as code page
// 932: they are well-formed UTF-8 with a byte-order mark, or with characters beyond ASCII of
// which at least half are Japanese (kana, kanji, Japanese punctuation, full-width forms). Code
// page 932 text is seldom well-formed UTF-8, and when it is by accident (half-width katakana
// pairs such as ﾂｱ make "±") it reads as Latin or other scripts, not as Japanese. A cut-off
// character at the very end is allowed, as only the start of a file may be given.
bool looksLikeUtf8(std::string_view bytes);

// Hiragana turned into the katakana of the same sound; everything else kept.
std::string toKatakana(std::string_view utf8);

// Katakana turned into the hiragana of the same sound (ヷ to ヺ, which have none, and ー kept).
std::u32string toHiragana(std::u32string_view text);

// The text's characters; a byte that is not UTF-8 stands as U+FFFD.
std::u32string codePoints(std::string_view utf8);

// The UTF-8 form of the characters.
std::string toUtf8(std::u32string_view text);

} // namespace hayakuchi
