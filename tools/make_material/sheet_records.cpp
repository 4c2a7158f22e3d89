#include "tools/make_material/sheet_records.h"

namespace hayakuchi {

char sheetSeparator(std::string_view text) {
    int commas = 0;
    int tabs = 0;
    bool quoted = false;
    for (char c : text) {
        if (c == '"')
            quoted = !quoted; // a doubled quote flips twice
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted && c == '\t')
            ++tabs;
        else if (!quoted && c == ',')
            ++commas;
    }
    return tabs > commas ? '\t' : ',';
}

std::vector<SheetRecord> sheetRecords(std::string_view text, char separator,
                                      std::vector<SheetProblem>& problems) {
    std::vector<SheetRecord> records;
    std::size_t i = 0;
    const auto atLineEnd = [&] { return text[i] == '\n' || text[i] == '\r'; };
    const auto lineEndLength = [&] {
        return text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    };
    while (i < text.size()) {
        SheetRecord record{static_cast<int>(records.size()) + 1, {}};
        for (;;) {
            SheetCell cell{"", static_cast<int>(record.cells.size()) + 1, i, i};
            if (i < text.size() && text[i] == '"') {
                ++i;
                bool closed = false;
                while (i < text.size()) {
                    if (text[i] != '"') {
                        // A line break inside quotes belongs to the cell.
                        const std::size_t length = atLineEnd() ? lineEndLength() : 1;
                        cell.text.append(text.substr(i, length));
                        i += length;
                    } else if (i + 1 < text.size() && text[i + 1] == '"') {
                        cell.text += '"';
                        i += 2;
                    } else {
                        ++i;
                        closed = true;
                        break;
                    }
                }
                if (!closed)
                    problems.push_back(
                        {record.line, cell.column, "",
                         "a quoted field is not closed before the end of the sheet"});
                else if (i < text.size() && text[i] != separator && !atLineEnd())
                    problems.push_back({record.line, cell.column, "",
                                        "text follows a closing double quote; put the whole "
                                        "field in quotes and double the quotes inside it"});
            }
            while (i < text.size() && text[i] != separator && !atLineEnd())
                cell.text += text[i++];
            cell.end = i;
            record.cells.push_back(std::move(cell));
            if (i < text.size() && text[i] == separator) {
                ++i;
                continue;
            }
            if (i < text.size())
                i += lineEndLength();
            break;
        }
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace hayakuchi
