#pragma once

#include "tools/make_material/material_sheet.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hayakuchi {

// One cell of a sheet as the spreadsheet saved it.
struct SheetCell {
    std::string text;      // quotes removed, doubled quotes made single
    int column = 0;        // from 1
    std::size_t begin = 0; // where the cell stands in the decoded text: [begin, end)
    std::size_t end = 0;
    bool tooLong = false; // more than LongestFieldCharacters characters; text holds the first ones
};

// One row of a sheet, as a spreadsheet numbers it: a quoted cell holding a line break does
// not start a new row.
struct SheetRecord {
    int line = 0; // from 1; the first line names the columns
    // At most MostFieldsInALine cells, and then one more, empty, that stands for the rest of
    // the line.
    std::vector<SheetCell> cells;
};

// The separator the sheet's first row uses: a tab when it holds more tabs than commas outside
// quotes (Unicode text), otherwise a comma (CSV).
char sheetSeparator(std::string_view text);

// Splits decoded sheet text into rows and cells by RFC 4180, with the given separator, one row
// at a time; LF, CR LF and CR end a row. A row's first problem is told, one at most, so that a
// hostile line cannot fill a screen: text after a closing quote (taken as it stands), a quoted
// cell left open at the end of the sheet, a field of more than LongestFieldCharacters
// characters, more than MostFieldsInALine fields.
class SheetRecordReader {
public:
    SheetRecordReader(std::string_view text, char separator) : text_(text), separator_(separator) {}

    // The next row, or nothing at the end of the text; its problem, if any, goes to `problems`.
    std::optional<SheetRecord> next(std::vector<SheetProblem>& problems);

private:
    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
    int line_ = 0;
};

} // namespace hayakuchi
