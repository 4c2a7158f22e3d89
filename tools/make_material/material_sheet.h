#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hayakuchi {

// Something wrong with the teacher's sheet, or with what one of its rows names: where (the
// sheet's line, counted from 1, and column, counted from 1; 0 when it concerns the whole line)
// and why.
struct SheetProblem {
    int line = 0;
    int column = 0;
    std::string columnName; // the column's name from the first line, when it has one
    std::string reason;
};

// The columns a sheet may have, in no fixed order.
enum class SheetColumn { Recording, Answer, Text, Reading, Description, Level };
inline constexpr std::array<std::string_view, 6> SheetColumnNames = {
    "recording", "answer", "text", "reading", "description", "level"};

// One row of the sheet, a field per known column (empty when the sheet lacks the column).
struct SheetRow {
    int line = 0; // where the row starts in the sheet
    std::array<std::string, SheetColumnNames.size()> fields;

    const std::string& operator[](SheetColumn column) const {
        return fields[static_cast<std::size_t>(column)];
    }
};

// The sheet as read: its rows, where each known column stands, and every problem found.
struct MaterialSheet {
    std::vector<SheetRow> rows;
    std::array<int, SheetColumnNames.size()> columnNumbers{}; // 1-based; 0 when absent
    std::vector<SheetProblem> problems;

    bool has(SheetColumn column) const { return columnNumber(column) != 0; }
    int columnNumber(SheetColumn column) const {
        return columnNumbers[static_cast<std::size_t>(column)];
    }
    // A problem with a row's field in the given column.
    SheetProblem problemAt(const SheetRow& row, SheetColumn column, std::string reason) const;
};

// Reads a spreadsheet saved as CSV in UTF-8 (with or without a byte-order mark, RFC 4180
// quoting, LF or CR LF line ends). The first line names the columns; rows that are wholly
// empty are skipped; at most maxRows rows are taken, more are a problem.
MaterialSheet readMaterialSheet(std::string_view content, int maxRows);

} // namespace hayakuchi
