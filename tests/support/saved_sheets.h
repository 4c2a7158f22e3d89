#pragma once

#include <string>
#include <string_view>

namespace hayakuchi::testsupport {

// UTF-8 text as UTF-16 with its byte-order mark, as spreadsheets save Unicode text (Excel's
// "Unicode テキスト" is little-endian).
std::string utf16WithByteOrderMark(std::string_view utf8, bool bigEndian = false);

// A CSV sheet with tabs between its cells, as Unicode text separates them; commas inside
// quotes stay.
std::string tabSeparated(std::string_view csv);

} // namespace hayakuchi::testsupport
