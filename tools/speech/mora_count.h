#pragma once

#include <string_view>

namespace hayakuchi {

// Morae of kana text (UTF-8): each kana is one mora, except that the small ゃゅょぁぃぅぇぉ
// (and their katakana) join the kana before them; っ, ん and ー are one mora each.
// Punctuation and spaces (、。・「」！？, ASCII and full-width ones) are not spoken as morae and
// count nothing. Any other character means the text is not plain kana and fails with
// std::invalid_argument, whose text names the character.
int countMorae(std::string_view kana);

// Punctuation, brackets and spaces, which are not read: ASCII ones, the general punctuation
// block (… ― “ ”), the CJK symbols (、。「」〜 and the ideographic space, but not 々 〆 〇,
// which are read), ・ and the full-width forms of ASCII punctuation.
bool isUnspoken(char32_t c);

} // namespace hayakuchi
