/*
 * Covers the conversion between CP932 and UTF-8 in both directions, and the rule by which
 * errorBoxText ends a message with a full stop.
 */
#include "core/cp932.h"
#include "core/error_box_text.h"

#include <gtest/gtest.h>

using namespace hayakuchi;

namespace {

TEST(DecodeCp932, UsesTheMicrosoftTableAndReplacesInvalidBytes) {
    // Decoding never fails here: a bad byte becomes one U+FFFD and decoding goes on with the next
    // byte. A lead byte before a blank is replaced alone, and the blank survives.
    const std::pair<std::string, std::string> cases[] = {
        {"abc\\~", "abc\\~"},
        {"\x82\xA0\x83\x5C", "あソ"},
        {"\x87\x40", "①"},  // NEC special character
        {"\xFA\x40", "ⅰ"},  // IBM extension
        {"\x81\x60", "～"}, // the Microsoft mapping of the wave dash
        {"\xB1", "ｱ"},      // half-width katakana
        {"a\x80"
         "b",
         "a\uFFFD"
         "b"},                // undefined single byte
        {"a\x82", "a\uFFFD"}, // lead byte at the end
        {"\x82\x20"
         "b",
         "\uFFFD b"}, // lead byte before a blank
        {"\xFD\xFE\xFF", "\uFFFD\uFFFD\uFFFD"},
        {"", ""},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(decodeCp932(bytes), text) << testing::PrintToString(bytes);
}

TEST(EncodeCp932, RoundTripsAndRejectsWhatItLacks) {
    EXPECT_EQ(encodeCp932("番号は1234です"), "\x94\xd4\x8d\x86\x82\xcd"
                                             "1234\x82\xc5\x82\xb7");
    EXPECT_EQ(decodeCp932(encodeCp932("話速：約8モーラ／秒")), "話速：約8モーラ／秒");
    // Encoding puts in no substitute for a character the table lacks; it throws, so callers must
    // expect that.
    EXPECT_THROW(encodeCp932("😀"), std::invalid_argument);
}

TEST(ErrorBoxText, AppendsAFullStopAfterTheRightCharacters) {
    // The last character decides. Letters, digits, kana, / and : get a stop; a blank, a control
    // character, ., ! and - do not, and an empty message stays empty.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"abc", "abc."},
        {"9", "9."},
        {"a/", "a/."},
        {"a:", "a:."},
        {"'x' は整数ではありません", "'x' は整数ではありません."},
        {"ファイル /x は開けません。 No such file ", "ファイル /x は開けません。 No such file "},
        {"a.", "a."},
        {"a!", "a!"},
        {"a-", "a-"},
        {"a\n", "a\n"},
        {"a\t", "a\t"},
        {"ｱ", "ｱ."},
    };
    for (const auto& [message, text] : cases)
        EXPECT_EQ(errorBoxText(message), text) << message;
}

} // namespace
