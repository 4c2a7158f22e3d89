#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hayakuchi {

// Level cells: optional leading spaces, an optional sign, then decimal digits within the signed
// 32-bit range, or hexadecimal after "$", "x", "X", "0x" or "0X" (at most eight significant
// digits, read as a signed 32-bit pattern). Anything else raises
// "'<cell>' は整数ではありません".
int convertInteger(std::string_view cell);

// Whether c can separate a rate's decimals: a printable ASCII character that a rate does not
// hold otherwise, so not a digit, a sign, an exponent letter (e, E), a blank or a double quote
// (which the item-list file cannot store). A digit as separator would leave rates unreadable.
// The drill takes its locale's separator by this rule, the tools their --decimal-separator.
bool isDecimalSeparator(char c);

// The separator rate cells are read with, from the locale's decimal separator (UTF-8): that
// character when it is one ASCII character that isDecimalSeparator allows, otherwise ".",
// since cells are read byte by byte.
char decimalSeparatorFrom(std::string_view localeSeparator);

// Reads rate text with 64-bit mantissa precision: optional leading spaces and sign, digits with
// an optional decimal separator, an optional exponent, optional trailing spaces. Returns nothing
// for text outside that form or beyond the extended range.
std::optional<long double> scanFloat(std::string_view text, char decimalSeparator);

// scanFloat for a rate cell, raising "'<cell>' は浮動小数点数ではありません" on failure.
long double convertFloat(std::string_view cell, char decimalSeparator);

// Rounds to the nearest double; a value too large for a double raises
// "浮動小数点数のオーバーフロー", a value too small becomes zero or a tiny value silently.
double storeDouble(long double value);

// The rate as a whole number: 18 significant digits, then halves away from zero; "0" never
// "-0"; from 10^18 on in exponent form ("1E18", "1.5E20").
std::string formatWhole(double value, char decimalSeparator);

} // namespace hayakuchi
