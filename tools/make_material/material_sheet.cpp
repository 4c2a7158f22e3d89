#include "tools/make_material/material_sheet.h"

#include "tools/make_material/sheet_records.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <utility>

namespace hayakuchi {
namespace {

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return "";
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

std::string knownColumnList() {
    std::string list;
    for (std::string_view name : SheetColumnNames)
        list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

bool isEmptyRecord(const SheetRecord& record) {
    return std::all_of(record.cells.begin(), record.cells.end(),
                       [](const SheetCell& cell) { return trimmed(cell.text).empty(); });
}

// Where a cell stands: its line and column. In this order cells stand as in the text.
using CellPlace = std::pair<int, int>;

// The cells that hold an undecodable byte, found by where the bytes' U+FFFD stand in the text
// (every U+FFFD is inside a cell: separators and line ends are ASCII).
std::set<CellPlace> undecodableCells(const std::vector<SheetRecord>& records,
                                     const std::vector<UndecodableByte>& undecodable) {
    std::set<CellPlace> cells;
    auto next = undecodable.begin();
    for (const SheetRecord& record : records)
        for (const SheetCell& cell : record.cells) {
            bool holds = false;
            while (next != undecodable.end() && next->textOffset < cell.end) {
                holds = true;
                ++next;
            }
            if (holds)
                cells.insert({record.line, cell.column});
        }
    return cells;
}

std::string hexBytes(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(c));
        text += (text.empty() ? "" : " ") + std::string(hex);
    }
    return text;
}

// The one problem of a sheet that is not text in any encoding it may be in.
std::string undecodableReason(const SheetText& text) {
    const std::string name(sheetEncodingName(text.encoding));
    std::string reason =
        text.marked ? "the sheet is marked as " + name + " text, but " +
                          hexBytes(text.firstUndecodable) + " here is no " + name + " character"
                    : "the sheet is neither UTF-8 nor code page 932 text: read as " + name + ", " +
                          hexBytes(text.firstUndecodable) + " here is no character of it";
    if (const std::size_t more = text.undecodable.size() - 1; more > 0)
        reason += " (" + std::to_string(more) +
                  (more == 1 ? " more such place" : " more such places") + " further on)";
    return reason + "; save the sheet again from the spreadsheet as CSV or as Unicode text";
}

} // namespace

SheetProblem MaterialSheet::problemAt(const SheetRow& row, SheetColumn column,
                                      std::string reason) const {
    return {row.line, columnNumber(column),
            std::string(SheetColumnNames[static_cast<std::size_t>(column)]), std::move(reason)};
}

std::string sheetReadAs(const MaterialSheet& sheet) {
    return "sheet read as " + std::string(sheetEncodingName(sheet.encoding)) + ", separated by " +
           (sheet.separator == '\t' ? "tabs" : "commas");
}

MaterialSheet readMaterialSheet(std::string_view bytes, int maxRows) {
    MaterialSheet sheet;
    const SheetText text = decodeSheet(bytes);
    sheet.encoding = text.encoding;
    sheet.separator = sheetSeparator(text.utf8);
    const std::vector<SheetRecord> records =
        sheetRecords(text.utf8, sheet.separator, sheet.problems);

    // One problem for the whole file, where it first cannot be decoded.
    const std::set<CellPlace> undecodable = undecodableCells(records, text.undecodable);
    std::optional<SheetProblem> decoding;
    if (!undecodable.empty()) {
        const CellPlace first = *undecodable.begin();
        decoding = SheetProblem{first.first, first.second, "", undecodableReason(text)};
    }
    // A first line that cannot be read names no columns to go by.
    if (decoding && decoding->line == 1) {
        sheet.problems.push_back(*decoding);
        return sheet;
    }

    if (records.empty() || isEmptyRecord(records.front())) {
        sheet.problems.push_back(
            {1, 0, "", "the first line must name the columns (" + knownColumnList() + ")"});
        if (decoding)
            sheet.problems.push_back(*decoding);
        return sheet;
    }

    const SheetRecord& header = records.front();
    for (const SheetCell& cell : header.cells) {
        std::string name = trimmed(cell.text);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
        const auto known = std::find(SheetColumnNames.begin(), SheetColumnNames.end(), name);
        if (known == SheetColumnNames.end()) {
            sheet.problems.push_back(
                {header.line, cell.column, "",
                 name.empty()
                     ? "a column has no name; the known ones are " + knownColumnList()
                     : "unknown column “" + name + "”; the known ones are " + knownColumnList()});
            continue;
        }
        int& number = sheet.columnNumbers[known - SheetColumnNames.begin()];
        if (number != 0)
            sheet.problems.push_back({header.line, cell.column, name,
                                      "the column " + name + " is named twice (also column " +
                                          std::to_string(number) + ")"});
        else
            number = cell.column;
    }
    const auto requireColumn = [&](SheetColumn column, std::string_view why) {
        if (!sheet.has(column))
            sheet.problems.push_back(
                {header.line, 0, "",
                 "the required column " +
                     std::string(SheetColumnNames[static_cast<std::size_t>(column)]) +
                     " is missing" + std::string(why)});
    };
    requireColumn(SheetColumn::Recording, "");
    requireColumn(SheetColumn::Answer, "");
    if (!sheet.has(SheetColumn::Reading))
        requireColumn(SheetColumn::Text,
                      " (it may be left out only when there is a reading column)");
    if (decoding) {
        const auto known =
            std::find(sheet.columnNumbers.begin(), sheet.columnNumbers.end(), decoding->column);
        if (known != sheet.columnNumbers.end())
            decoding->columnName = SheetColumnNames[known - sheet.columnNumbers.begin()];
        sheet.problems.push_back(*decoding);
    }

    for (std::size_t r = 1; r < records.size(); ++r) {
        const SheetRecord& record = records[r];
        if (isEmptyRecord(record))
            continue;
        if (static_cast<int>(sheet.rows.size()) == maxRows) {
            sheet.problems.push_back({record.line, 0, "",
                                      "more than " + std::to_string(maxRows) +
                                          " rows: the drill plays at most " +
                                          std::to_string(maxRows) + " items"});
            break;
        }
        SheetRow row;
        row.line = record.line;
        for (const SheetCell& cell : record.cells) {
            const auto known =
                std::find(sheet.columnNumbers.begin(), sheet.columnNumbers.end(), cell.column);
            if (known != sheet.columnNumbers.end()) {
                const auto index = static_cast<std::size_t>(known - sheet.columnNumbers.begin());
                row.fields[index] = trimmed(cell.text);
                row.undecodable[index] = undecodable.contains({record.line, cell.column});
            } else if (static_cast<std::size_t>(cell.column) > header.cells.size() &&
                       !trimmed(cell.text).empty()) {
                sheet.problems.push_back({record.line, cell.column, "",
                                          "this row has more fields than the first line names"});
            }
        }
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

} // namespace hayakuchi
