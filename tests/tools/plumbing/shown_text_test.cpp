// Text from a sheet, a file name or another program, as the tools' messages show it.

#include "tools/plumbing/shown_text.h"

#include <gtest/gtest.h>

namespace hayakuchi {
namespace {

using namespace std::string_literals;

TEST(ShownText, ControlCharactersAndBytesThatAreNotUtf8AreEscaped) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"部屋番号は356です", "部屋番号は356です"},
        {"a\\b.wav", "a\\b.wav"}, // a backslash is left as a name holds it
        {"\x1b[31m8\0\x1b]0;title\a"s, "\\x1b[31m8\\0\\x1b]0;title\\x07"},
        {"tab\tline\ncr\r del\x7f", "tab\\tline\\ncr\\r del\\x7f"},
        {"\xc2\x9b"
         "2J c1",
         "\\u009b2J c1"}, // CSI as one C1 character
        {"abc\xe2\x80\xae"
         "cba",
         "abc\\u202ecba"},                                  // right-to-left override
        {"\xe2\x81\xa6x\xe2\x80\xa8y", "\\u2066x\\u2028y"}, // isolate, line separator
        {"\x9b"
         "2J \xff\xfe \xe3\x81",
         "\\x9b2J \\xff\\xfe \\xe3\\x81"}, // not UTF-8
    };
    for (const auto& c : cases)
        EXPECT_EQ(shownText(c.text), c.shown) << c.shown;

    // Whatever the bytes, what is shown holds no control byte.
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    for (const char c : shownText(everyByte))
        EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) << int(c);
}

TEST(ShownText, LongTextIsCutAfterSoManyCharacters) {
    EXPECT_EQ(shownText("あいうえお", 3), "あいう…");
    EXPECT_EQ(shownText("あいう", 3), "あいう");
    EXPECT_EQ(shownText("\x1b\x1b\x1b\x1b", 2), "\\x1b\\x1b…");
    EXPECT_EQ(quotedExcerpt(std::string(10'000'000, 'x')),
              "“" + std::string(ExcerptCharacters, 'x') + "…”");
    EXPECT_EQ(shownName(std::string(ShownNameCharacters, 'n') + ".wav"),
              std::string(ShownNameCharacters, 'n') + "…");
}

} // namespace
} // namespace hayakuchi
