/*
 * Turns cell bytes into integers and floating-point rates, and a rate back into whole-number text.
 * The scan functions check the syntax by hand and return nothing on a mismatch; the convert
 * functions wrap them and raise a DrillError quoting the cell, decoded first because cells are
 * code page 932 bytes. Rates stay long double until storeDouble narrows them, so a value too large
 * for a double is detected there and not while scanning. The process's locale has no influence on
 * parsing or formatting: the caller passes the separator in.
 */
#include "core/conversions.h"

#include "core/cp932.h"
#include "core/drill_error.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <locale.h>

namespace hayakuchi {
namespace {

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Spaces are skipped in front only, so "12 " fails on its last character. The sign comes before a
// hex prefix: "-$10" gives -16, "$-10" gives nothing.
std::optional<int> scanInteger(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    std::string_view rest = text.substr(pos);
    bool hex = false;
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        rest.remove_prefix(1);
        hex = true;
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        rest.remove_prefix(2);
        hex = true;
    }
    if (rest.empty())
        return std::nullopt;

    if (hex) {
        std::uint32_t pattern = 0;
        int significant = 0;
        for (char c : rest) {
            int digit = hexValue(c);
            if (digit < 0)
                return std::nullopt;
            // Leading zeros do not count towards the eight digits, so "$0000000001" is 1; the
            // limit keeps the shift below from dropping bits.
            if (significant > 0 || digit != 0)
                ++significant;
            if (significant > 8)
                return std::nullopt;
            pattern = pattern << 4 | static_cast<std::uint32_t>(digit);
        }
        // The pattern is a signed 32-bit value; "-" negates it with 32-bit wrap-around.
        if (negative)
            pattern = ~pattern + 1;
        // A set top bit makes the result negative: "$FFFFFFFF" is -1.
        return static_cast<std::int32_t>(pattern);
    }

    std::int64_t magnitude = 0;
    for (char c : rest) {
        if (!isDigit(c))
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Tested after each digit, so a long run of digits stops well before 64 bits overflow.
        // 2147483648 itself passes because "-2147483648" is valid; the test after the loop refuses
        // it without the minus.
        if (magnitude > 2147483648LL)
            return std::nullopt;
    }
    std::int64_t value = negative ? -magnitude : magnitude;
    if (value > 2147483647LL)
        return std::nullopt;
    return static_cast<int>(value);
}

// Created at the first call and kept for the life of the process; with it strtold_l takes "." as
// the decimal point.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

} // namespace

int convertInteger(std::string_view cell) {
    if (auto value = scanInteger(cell))
        return *value;
    throw DrillError("'" + decodeCp932(cell) + "' は整数ではありません");
}

std::optional<long double> scanFloat(std::string_view text, char decimalSeparator) {
    const std::size_t n = text.size();
    std::size_t pos = 0;
    while (pos < n && text[pos] == ' ')
        ++pos;

    // Rebuilt in C-locale form for strtold_l once the syntax is known to be right.
    std::string normal;
    if (pos < n && (text[pos] == '+' || text[pos] == '-'))
        normal += text[pos++];
    bool anyDigit = false;
    std::string digits;
    while (pos < n && isDigit(text[pos])) {
        digits += text[pos++];
        anyDigit = true;
    }
    bool separator = false;
    std::string fraction;
    if (pos < n && text[pos] == decimalSeparator) {
        separator = true;
        ++pos;
        while (pos < n && isDigit(text[pos])) {
            fraction += text[pos++];
            anyDigit = true;
        }
    }
    if (!anyDigit && !separator)
        return std::nullopt;
    // The added zeros give both sides of the point a digit: with "," as separator, "5," becomes
    // "5.0" and ",5" becomes "0.50". A lone separator therefore reads as zero.
    normal += (digits.empty() ? "0" : digits) + "." + fraction + "0";

    if (pos < n && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        std::string exponent = "e";
        if (pos < n && (text[pos] == '+' || text[pos] == '-'))
            exponent += text[pos++];
        // Digits are taken only while the exponent so far is below 500; the digit that
        // reaches 500 is still taken, and a further one is left over. No digits read as 0.
        int value = 0;
        bool anyExponentDigit = false;
        // The bound also keeps value from overflowing: "e4999" is taken whole, since 499 is still
        // below 500, while "e5000" leaves a "0" that fails the end check below.
        while (pos < n && isDigit(text[pos]) && value < 500) {
            value = value * 10 + (text[pos] - '0');
            exponent += text[pos++];
            anyExponentDigit = true;
        }
        normal += anyExponentDigit ? exponent : "e0";
    }

    while (pos < n && text[pos] == ' ')
        ++pos;
    if (pos != n)
        return std::nullopt;

    errno = 0;
    char* end = nullptr;
    long double value = strtold_l(normal.c_str(), &end, cLocale());
    if (end != normal.c_str() + normal.size())
        return std::nullopt;
    // ERANGE is also set for values too small to hold; those pass as zero or a tiny number, and
    // only infinity is refused.
    if (errno == ERANGE && std::isinf(value))
        return std::nullopt; // beyond the extended range
    return value;
}

long double convertFloat(std::string_view cell, char decimalSeparator) {
    if (auto value = scanFloat(cell, decimalSeparator))
        return *value;
    throw DrillError("'" + decodeCp932(cell) + "' は浮動小数点数ではありません");
}

// An infinite argument is passed on as it is; the error is for a finite value that became infinite
// in narrowing.
double storeDouble(long double value) {
    double stored = static_cast<double>(value);
    if (std::isinf(stored) && !std::isinf(value))
        throw DrillError("浮動小数点数のオーバーフロー");
    return stored;
}

// Bytes of 0x80 and up fail the range test whether char is signed or not: they are either
// negative, so below the space, or above 0x7F.
bool isDecimalSeparator(char c) {
    return c > ' ' && c < 0x7F && !isDigit(c) && c != '+' && c != '-' && c != 'e' && c != 'E' &&
           c != '"';
}

char decimalSeparatorFrom(std::string_view localeSeparator) {
    if (localeSeparator.size() == 1 && isDecimalSeparator(localeSeparator[0]))
        return localeSeparator[0];
    return '.';
}

// Rounds on the decimal digits as text: 99.5 has digits 995… and exponent 1, so whole is "99", the
// next digit 5 turns both nines into "00", and a 1 put in front gives "100".
std::string formatWhole(double value, char decimalSeparator) {
    constexpr int significantDigits = 18;
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // "d.ddddddddddddddddde±x": the value's first 18 significant digits. to_chars ignores the
    // process's locale, whose decimal point may be any character.
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<long double>(value),
                      std::chars_format::scientific, significantDigits - 1);
    std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const bool negative = text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    std::string digits;
    digits += text[0];
    digits += text.substr(2, significantDigits - 1);
    int exponent = 0;
    const auto exponentText = text.substr(text.find('e') + 1);
    // from_chars accepts a minus but no plus sign, so "+" is stepped over.
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);

    std::string result;
    if (exponent >= significantDigits) {
        // Too large to write whole: first digit, separator, the rest without trailing zeros.
        while (digits.size() > 1 && digits.back() == '0')
            digits.pop_back();
        result = digits.substr(0, 1);
        if (digits.size() > 1)
            result += decimalSeparator + digits.substr(1);
        result += "E" + std::to_string(exponent);
    } else if (exponent < -1 || digits == std::string(significantDigits, '0')) {
        result = "0";
    } else {
        // Whole part is digits[0..exponent]; the digit after it decides, halves away from zero.
        const auto wholeLength = static_cast<std::size_t>(exponent + 1);
        // For exponent -1 whole is empty and the first digit decides: 0.5 becomes "1", 0.3 becomes
        // "0". For exponent 17 whole takes all 18 digits and nothing is left to round by.
        std::string whole = digits.substr(0, wholeLength);
        const char next = wholeLength < digits.size() ? digits[wholeLength] : '0';
        if (next >= '5') {
            std::size_t i = whole.size();
            while (i > 0 && whole[i - 1] == '9')
                whole[--i] = '0';
            if (i == 0)
                whole.insert(whole.begin(), '1');
            else
                ++whole[i - 1];
        }
        const auto firstNonZero = whole.find_first_not_of('0');
        result = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
    }
    if (negative && result != "0")
        result.insert(result.begin(), '-');
    return result;
}

} // namespace hayakuchi
