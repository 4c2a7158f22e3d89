#pragma once

#include <string>
#include <string_view>

namespace hayakuchi {

// One field of a CSV row as spreadsheets read it (RFC 4180): quoted, with its quotes doubled,
// when it holds a comma, a quote or a line break. A text that a spreadsheet would take for a
// formula (starting with =, +, -, @, a tab or a carriage return) is written with a leading
// apostrophe, so that opening the file runs nothing. Numbers are written as they are.
std::string csvTextField(std::string_view text);

// The fields joined by commas, ended by CR LF.
std::string csvRow(std::initializer_list<std::string> fields);

} // namespace hayakuchi
