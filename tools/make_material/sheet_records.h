#pragma once

#include "tools/make_material/material_sheet.h"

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
};

// One row of a sheet, as a spreadsheet numbers it: a quoted cell holding a line break does
// not start a new row.
struct SheetRecord {
    int line = 0; // from 1; the first line names the columns
    std::vector<SheetCell> cells;
};

// The separator the sheet's first row uses: a tab when it holds more tabs than commas outside
// quotes (Unicode text), otherwise a comma (CSV).
char sheetSeparator(std::string_view text);

// Splits decoded sheet text into rows and cells by RFC 4180, with the given separator; LF,
// CR LF and CR end a row. A quote inside an unquoted cell, or text after a closing quote, is
// taken as it stands and reported; a quoted cell left open at the end is reported.
std::vector<SheetRecord> sheetRecords(std::string_view text, char separator,
                                      std::vector<SheetProblem>& problems);

} // namespace hayakuchi
