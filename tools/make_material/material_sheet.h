#pragma once

#include "tools/make_material/sheet_text.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hayakuchi {

// Something wrong with the teacher's sheet, or with what one of its rows names: where (the
// sheet's line as a spreadsheet numbers its rows, from 1, and column, from 1; 0 when it
// concerns the whole line) and why.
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
    int line = 0; // the row's line in the sheet
    std::array<std::string, SheetColumnNames.size()> fields;
    // Fields holding a byte the sheet's encoding has no character for; what would follow from
    // their text is not reported, as the sheet's one decoding problem already names it.
    std::array<bool, SheetColumnNames.size()> undecodable{};

    const std::string& operator[](SheetColumn column) const {
        return fields[static_cast<std::size_t>(column)];
    }
    bool decoded(SheetColumn column) const {
        return !undecodable[static_cast<std::size_t>(column)];
    }
};

// The sheet as read: how it was decoded, its rows, where each known column stands, and every
// problem found.
struct MaterialSheet {
    SheetEncoding encoding = SheetEncoding::Utf8;
    char separator = ',';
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

// Reads a spreadsheet saved as CSV or as Unicode text: UTF-8 (with or without a byte-order
// mark), UTF-16 with a byte-order mark or code page 932, decided once for the whole file
// (decodeSheet); cells separated by commas or tabs, told from the first line; RFC 4180 quoting;
// LF, CR LF or CR line ends. The first line names the columns; rows that are wholly empty are
// skipped; at most maxRows rows are taken, more are a problem. A file that is none of the
// encodings gives one problem, at its first undecodable byte; its undecodable fields are marked.
MaterialSheet readMaterialSheet(std::string_view bytes, int maxRows);

// How the sheet was read, for the summary: "sheet read as code page 932, separated by tabs".
std::string sheetReadAs(const MaterialSheet& sheet);

} // namespace hayakuchi
