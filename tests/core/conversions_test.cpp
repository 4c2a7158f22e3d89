/*
 * Pins down how cell text becomes numbers and how numbers become text again. Tables of cases run
 * through the integer and float readers, where a missing value means the text must be refused:
 * convertInteger and convertFloat throw DrillError, while scanFloat returns an empty optional. The
 * remaining tests cover narrowing an extended value to double and rounding a double to a whole
 * number for display. Failure messages are compared in full, so a change of wording breaks these
 * tests.
 */
#include "core/conversions.h"
#include "core/drill_error.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>

using namespace hayakuchi;

namespace {

struct IntegerCase {
    std::string text;
    std::optional<int> value; // nothing: the text is not an integer
};

TEST(ConvertInteger, AcceptsAndRejects) {
    // Decimal text must fit the signed range, but hexadecimal text may fill all 32 bits and is
    // taken as a bit pattern: $FFFFFFFF is -1, and a minus sign before it gives 1. The lowest
    // value is spelled as a subtraction because 2147483648 does not fit in an int. Blanks may lead
    // but not trail.
    const IntegerCase cases[] = {
        {"3", 3},
        {"   3", 3},
        {"+3", 3},
        {"03", 3},
        {"$3", 3},
        {"0x3", 3},
        {"0X3", 3},
        {"x3", 3},
        {"X3", 3},
        {"-3", -3},
        {"-$a", -10},
        {"$FFFFFFFF", -1},
        {"$7fffffff", 2147483647},
        {"$80000000", -2147483647 - 1},
        {"-$FFFFFFFF", 1},
        {"$000000001", 1}, // leading zeros are not significant
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"0000000000000000000012", 12},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$100000000", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"00x3", std::nullopt},
        {"3 ", std::nullopt},
        {"\t3", std::nullopt},
        {"- 3", std::nullopt},
        {"3.0", std::nullopt},
        {"abc", std::nullopt},
        {"$3g", std::nullopt},
        {"\xEF\xBC\x93", std::nullopt}, // a full-width three
        {"\x82\x52", std::nullopt},     // the same in code page 932
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text: [" + c.text + "]");
        if (c.value) {
            EXPECT_EQ(convertInteger(c.text), *c.value);
        } else {
            EXPECT_THROW(convertInteger(c.text), DrillError);
        }
    }
}

TEST(ConvertInteger, FailureNamesTheWholeCellDecoded) {
    // The message quotes the cell with its blanks kept, and code page 932 bytes come out as UTF-8.
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "'abc' は整数ではありません"},
        {" ", "' ' は整数ではありません"},
        {"", "'' は整数ではありません"},
        {"\x82\x52", "'３' は整数ではありません"},
    };
    for (const auto& [cell, message] : cases) {
        try {
            convertInteger(cell);
            // ADD_FAILURE records the miss and lets the loop go on to the remaining cells, where
            // FAIL would leave the test.
            ADD_FAILURE() << cell << " converted";
        } catch (const DrillError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

struct FloatCase {
    std::string text;
    char separator;
    std::optional<long double> value;
};

TEST(ScanFloat, AcceptsAndRejects) {
    // Unlike integers, floats may have trailing blanks. Digits may be missing around the separator
    // or after the exponent letter, so "." reads as 0 and "1e" as 1, but "e5" has no mantissa and
    // is refused. Only the separator given is accepted.
    const FloatCase cases[] = {
        {"7.5", '.', 7.5L},
        {"7.5   ", '.', 7.5L},
        {"  7.5", '.', 7.5L},
        {".5", '.', 0.5L},
        {"3.", '.', 3.0L},
        {".", '.', 0.0L},
        {"-.", '.', 0.0L},
        {"1e2", '.', 100.0L},
        {"1E+2", '.', 100.0L},
        {"25e-1", '.', 2.5L},
        {"1e", '.', 1.0L},
        {"1e-", '.', 1.0L},
        {"+0.96", '.', 0.96L},
        {"-0.4", '.', -0.4L},
        {"7,5", ',', 7.5L},
        {"1e0000000000002", '.', 100.0L}, // leading zeros keep the exponent below 500
        {"1e499", '.', 1e499L},
        {"1e-4999", '.', 0.0L},         // the digit that reaches 500 is still read
        {"1e4999", '.', std::nullopt},  // read, but beyond the extended range
        {"1e50000", '.', std::nullopt}, // a digit after reaching 500 is left over
        {"1e5000", '.', std::nullopt},
        {"7,5", '.', std::nullopt},
        {"1,000", '.', std::nullopt},
        {"7.5", ',', std::nullopt},
        {"", '.', std::nullopt},
        {" ", '.', std::nullopt},
        {"+", '.', std::nullopt},
        {"e5", '.', std::nullopt},
        {"- 1", '.', std::nullopt},
        {"1 5", '.', std::nullopt},
        {"7.5\t", '.', std::nullopt},
        {"\t7.5", '.', std::nullopt},
        {"INF", '.', std::nullopt},
        {"NAN", '.', std::nullopt},
        {"0x1p3", '.', std::nullopt},
        {"$10", '.', std::nullopt},
        {"1..2", '.', std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text: [" + c.text + "] separator " + c.separator);
        auto value = scanFloat(c.text, c.separator);
        // This has to stop the test on a mismatch, since the comparison below dereferences both
        // optionals.
        ASSERT_EQ(value.has_value(), c.value.has_value());
        if (value) {
            EXPECT_EQ(*value, *c.value);
        }
    }
}

TEST(ScanFloat, ReadsWithExtendedPrecision) {
    // 1 + 2^-60 needs a 64-bit mantissa; a double would round it to 1.
    EXPECT_GT(*scanFloat("1.000000000000000000867361737988403547205962240695953369140625", '.'),
              1.0L);
    // Far beyond the range of a double, which ends near 1.8e308, but still inside the 80-bit
    // extended range.
    EXPECT_EQ(*scanFloat("1e4931", '.'), 1e4931L);
}

TEST(ConvertFloat, FailureNamesTheWholeCell) {
    try {
        convertFloat(" 7,5 ", '.');
        FAIL();
    } catch (const DrillError& e) {
        EXPECT_STREQ(e.what(), "' 7,5 ' は浮動小数点数ではありません");
    }
}

TEST(StoreDouble, OverflowRaisesAndTinyBecomesZero) {
    EXPECT_EQ(storeDouble(7.5L), 7.5);
    EXPECT_EQ(storeDouble(static_cast<long double>(DBL_MAX)), DBL_MAX);
    // The smallest positive double is about 4.9e-324, so this value underflows to zero without an
    // error, unlike the overflow below.
    EXPECT_EQ(storeDouble(1e-400L), 0.0);
    try {
        storeDouble(1e309L);
        FAIL();
    } catch (const DrillError& e) {
        EXPECT_STREQ(e.what(), "浮動小数点数のオーバーフロー");
    }
    EXPECT_THROW(storeDouble(-1e309L), DrillError);
}

TEST(FormatWhole, RoundsHalvesAwayFromZero) {
    // 0.49999999999999994 is the largest double below one half; adding 0.5 and cutting off the
    // fraction would wrongly give 1. Near 1.2e17 doubles lie 16 apart, so the literal ending in
    // 678 is already held as ...680. From 1e18 on the text switches to exponent form, and a result
    // of zero carries no minus sign.
    const std::pair<double, const char*> cases[] = {
        {7.5, "8"},
        {0.96, "1"},
        {2.5, "3"},
        {9.5, "10"},
        {7.49, "7"},
        {0.25, "0"},
        {0.5, "1"},
        {-0.5, "-1"},
        {-0.4, "0"},
        {-0.0, "0"},
        {0.0, "0"},
        {0.49999999999999994, "0"},
        {1e-300, "0"},
        {99.5, "100"},
        {-2.5, "-3"},
        {123456789012345678.0, "123456789012345680"},
        {999999999999999872.0, "999999999999999872"},
        {1e18, "1E18"},
        {1.5e20, "1.5E20"},
        {-1e19, "-1E19"},
        {0x1p1000, "1.07150860718626732E301"},
        {DBL_MAX, "1.79769313486231571E308"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(formatWhole(value, '.'), text);
    }
    // The separator matters only in exponent form, where the mantissa can have a fraction.
    EXPECT_EQ(formatWhole(1.5e20, ','), "1,5E20");
}

} // namespace
