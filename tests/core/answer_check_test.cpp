#include "core/answer_check.h"
#include "core/cp932.h"

#include <gtest/gtest.h>

namespace hayakuchi {
namespace {

// Typed (UTF-8, as the answer field gives it) against the held answer (UTF-8 here, stored in
// code page 932 as the item-list file holds it).
struct Check {
    const char* typed;
    const char* held;
    bool right;
};

TEST(AnswerCheck, TypedAnswersAgainstHeldOnes) {
    const Check checks[] = {
        {"286", "286", true},
        {"287", "286", false},
        {"28", "286", false},
        {"2866", "286", false},
        // Full-width digits from the input method, and blanks of both widths.
        {"２８６", "286", true},
        {" 2 8 6　", "286", true},
        {"２８６", "２８６", true},
        // Separators.
        {"1,000", "1000", true},
        {"１，０００", "1000", true},
        {"1、000", "1000", true},
        {"03-1234-5678", "0312345678", true},
        {"03‐1234ー5678", "0312345678", true},
        {"12・34", "1234", true},
        {"0312345678", "03-1234-5678", true},
        // Kanji numerals, spelled out or place by place.
        {"二百八十六", "286", true},
        {"三千", "3000", true},
        {"一〇〇〇", "1000", true},
        {"二万五千", "25000", true},
        {"二百八十七", "286", false},
        {"八一五", "815", true},
        // Leading zeros count where the answer has them, and only there.
        {"0815", "0815", true},
        {"815", "0815", false},
        {"0815", "815", false},
        {"〇八一五", "0815", true},
        {"八百十五", "0815", false},
        // Nothing typed, and text that is no number.
        {"", "286", false},
        {" ", "286", false},
        {"", "", false},
        {"abc", "286", false},
        {"二百八十六円", "286", false},
        {"286円", "286", false},
        {"x", "", false},
        // An answer that is not all digits is compared as text, read the same way.
        {"A12", "A12", true},
        {"Ａ１２", "A12", true},
        {"A13", "A12", false},
        {"12A", "A12", false},
    };
    for (const auto& check : checks) {
        SCOPED_TRACE(std::string("typed \"") + check.typed + "\", held \"" + check.held + "\"");
        EXPECT_EQ(answerMatches(check.typed, encodeCp932(check.held)), check.right);
    }
}

} // namespace
} // namespace hayakuchi
