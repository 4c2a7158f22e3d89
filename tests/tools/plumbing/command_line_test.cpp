// What may separate a rate's decimals: one rule for --decimal-separator of the checker and the
// maker, and for the separator the drill takes from its locale.

#include "core/conversions.h"
#include "tools/plumbing/command_line.h"

#include <gtest/gtest.h>
#include <string>

namespace hayakuchi {
namespace {

TEST(DecimalSeparator, OneRuleForTheToolsOptionAndTheDrillsLocale) {
    const std::string notOneAscii = "must be one ASCII character, not \"";
    const std::string notInARate = "must be one ASCII character other than a digit, a sign, e, a "
                                   "blank or a double quote, not \"";
    const struct {
        std::string text;
        std::string refusal; // the validator's text; empty when taken
    } cases[] = {
        {".", ""},
        {",", ""},
        {"'", ""},
        {";", ""},
        {"/", ""},
        {"_", ""},
        {"0", notInARate + "0\""},
        {"7", notInARate + "7\""},
        {"+", notInARate + "+\""},
        {"-", notInARate + "-\""},
        {"e", notInARate + "e\""},
        {"E", notInARate + "E\""},
        {" ", notInARate + " \""},
        {"\t", notInARate + "\t\""},
        {"\x7f", notInARate + "\x7f\""},
        {"\"", notInARate + "\"\""},
        {"", notOneAscii + "\""},
        {",,", notOneAscii + ",,\""},
        {"、", notOneAscii + "、\""},
        {"\xd9\xab", notOneAscii + "\xd9\xab\""}, // Arabic's separator, U+066B
    };
    const CLI::Validator option = decimalSeparatorCharacter();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(option(c.text), c.refusal);
        // The drill reads with a locale's separator only where the tools would take it.
        const char expected = c.refusal.empty() ? c.text[0] : '.';
        EXPECT_EQ(decimalSeparatorFrom(c.text), expected);
        if (c.text.size() == 1) {
            EXPECT_EQ(isDecimalSeparator(c.text[0]), c.refusal.empty());
        }
    }
}

} // namespace
} // namespace hayakuchi
