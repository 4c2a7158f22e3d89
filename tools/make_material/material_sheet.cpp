#include "tools/make_material/material_sheet.h"

#include "tools/material/utf8_text.h"

#include <algorithm>

namespace hayakuchi {
namespace {

struct CsvField {
    std::string text;
    int line = 0;
    int column = 0;
};

struct CsvRecord {
    int line = 0;
    std::vector<CsvField> fields;
};

// Splits CSV text into records by RFC 4180, counting lines as a text editor shows them. A
// quote inside an unquoted field, or text after a closing quote, is taken as it stands and
// reported; a quoted field left open at the end is reported.
std::vector<CsvRecord> csvRecords(std::string_view text, std::vector<SheetProblem>& problems) {
    std::vector<CsvRecord> records;
    std::size_t i = 0;
    int line = 1;
    auto atLineEnd = [&] { return text[i] == '\n' || text[i] == '\r'; };
    auto stepOverLineEnd = [&] {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        ++i;
        ++line;
    };
    while (i < text.size()) {
        CsvRecord record{line, {}};
        for (;;) {
            CsvField field{"", line, static_cast<int>(record.fields.size()) + 1};
            if (i < text.size() && text[i] == '"') {
                ++i;
                bool closed = false;
                while (i < text.size()) {
                    if (text[i] == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field.text += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    if (atLineEnd()) {
                        // A line break inside quotes belongs to the field.
                        const bool crlf =
                            text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
                        field.text += crlf ? "\r\n" : std::string(1, text[i]);
                        i += crlf ? 2 : 1;
                        ++line;
                        continue;
                    }
                    field.text += text[i++];
                }
                if (!closed)
                    problems.push_back(
                        {field.line, field.column, "",
                         "a quoted field is not closed before the end of the sheet"});
                else if (i < text.size() && text[i] != ',' && !atLineEnd())
                    problems.push_back({field.line, field.column, "",
                                        "text follows a closing double quote; put the whole "
                                        "field in quotes and double the quotes inside it"});
            }
            while (i < text.size() && text[i] != ',' && !atLineEnd())
                field.text += text[i++];
            record.fields.push_back(std::move(field));
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            if (i < text.size())
                stepOverLineEnd();
            break;
        }
        records.push_back(std::move(record));
    }
    return records;
}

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

bool isEmptyRecord(const CsvRecord& record) {
    return std::all_of(record.fields.begin(), record.fields.end(),
                       [](const CsvField& field) { return trimmed(field.text).empty(); });
}

} // namespace

SheetProblem MaterialSheet::problemAt(const SheetRow& row, SheetColumn column,
                                      std::string reason) const {
    return {row.line, columnNumber(column),
            std::string(SheetColumnNames[static_cast<std::size_t>(column)]), std::move(reason)};
}

MaterialSheet readMaterialSheet(std::string_view content, int maxRows) {
    MaterialSheet sheet;
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (content.starts_with(byteOrderMark))
        content.remove_prefix(byteOrderMark.size());
    std::vector<CsvRecord> records = csvRecords(content, sheet.problems);
    if (records.empty() || isEmptyRecord(records.front())) {
        sheet.problems.push_back(
            {1, 0, "", "the first line must name the columns (" + knownColumnList() + ")"});
        return sheet;
    }

    const CsvRecord& header = records.front();
    for (const CsvField& field : header.fields) {
        std::string name = trimmed(field.text);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
        const auto known = std::find(SheetColumnNames.begin(), SheetColumnNames.end(), name);
        if (known == SheetColumnNames.end()) {
            sheet.problems.push_back(
                {field.line, field.column, "",
                 name.empty()
                     ? "a column has no name; the known ones are " + knownColumnList()
                     : "unknown column “" + name + "”; the known ones are " + knownColumnList()});
            continue;
        }
        int& number = sheet.columnNumbers[known - SheetColumnNames.begin()];
        if (number != 0)
            sheet.problems.push_back({field.line, field.column, name,
                                      "the column " + name + " is named twice (also column " +
                                          std::to_string(number) + ")"});
        else
            number = field.column;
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

    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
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
        for (const CsvField& field : record.fields) {
            if (!isValidUtf8(field.text)) {
                sheet.problems.push_back({field.line, field.column, "",
                                          "not UTF-8 text: save the sheet as “CSV UTF-8”"});
                continue;
            }
            const auto known =
                std::find(sheet.columnNumbers.begin(), sheet.columnNumbers.end(), field.column);
            if (known != sheet.columnNumbers.end())
                row.fields[known - sheet.columnNumbers.begin()] = trimmed(field.text);
            else if (static_cast<std::size_t>(field.column) > header.fields.size() &&
                     !trimmed(field.text).empty())
                sheet.problems.push_back({field.line, field.column, "",
                                          "this row has more fields than the first line names"});
        }
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

} // namespace hayakuchi
