#pragma once

#include <string>
#include <string_view>

namespace hayakuchi {

// Whether the number a learner typed is the held answer. Both are read the same way: Unicode
// NFKC (full-width digits from the input method become ASCII), blanks and the separators
// , 、 ， ・ - ‐ ー dropped, and a number in kanji numerals (二百八十六, 二万五千, 一〇〇〇) taken
// as its digits. Digits are compared as text, so 0815 is not 815. Nothing typed is never right.
// `typed` is UTF-8; `heldAnswer` is the item-list file's cell, in code page 932.
bool answerMatches(std::string_view typed, std::string_view heldAnswer);

// The form in which answerMatches compares a UTF-8 text.
std::string comparableAnswer(std::string_view text);

} // namespace hayakuchi
