#pragma once

#include <string_view>

namespace hayakuchi {

// Morae of kana text (UTF-8): each kana is one mora, except that the small ゃゅょぁぃぅぇぉ
// (and their katakana) join the kana before them; っ, ん and ー are one mora each.
// Punctuation such as 、 and 。 is not spoken as a mora and counts nothing. Any other
// character means the text is not plain kana and fails with std::invalid_argument.
int countMorae(std::string_view kana);

} // namespace hayakuchi
