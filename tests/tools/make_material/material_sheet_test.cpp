// The maker's sheet reader: the encodings and separators spreadsheets save in, decided once for
// the whole file, and lines and columns as the spreadsheet shows them.

#include "core/cp932.h"
#include "tests/support/saved_sheets.h"
#include "tools/make_material/material_sheet.h"
#include "tools/make_material/sheet_limits.h"
#include "tools/plumbing/shown_text.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace hayakuchi {
namespace {

using testsupport::tabSeparated;
using testsupport::utf16WithByteOrderMark;

// Quotes, a line break and a separator inside cells, an empty row, a character beyond the
// basic plane (in UTF-8 and UTF-16 only) and CR LF line ends.
constexpr std::string_view Sheet = "recording,answer,text,description\r\n"
                                   "a.wav,356,部屋番号は356です,\"部屋, \"\"東\"\"\"\r\n"
                                   "\r\n"
                                   "b.wav,0815,\"二行の\r\n文\",電話番号\r\n";

void expectSheetRows(const MaterialSheet& sheet) {
    ASSERT_EQ(sheet.rows.size(), 2u);
    EXPECT_EQ(sheet.rows[0].line, 2);
    EXPECT_EQ(sheet.rows[0][SheetColumn::Recording], "a.wav");
    EXPECT_EQ(sheet.rows[0][SheetColumn::Text], "部屋番号は356です");
    EXPECT_EQ(sheet.rows[0][SheetColumn::Description], "部屋, \"東\"");
    // The empty row counts, as a spreadsheet shows it.
    EXPECT_EQ(sheet.rows[1].line, 4);
    EXPECT_EQ(sheet.rows[1][SheetColumn::Answer], "0815");
    EXPECT_EQ(sheet.rows[1][SheetColumn::Text], "二行の\r\n文");
    EXPECT_EQ(sheet.columnNumber(SheetColumn::Description), 4);
}

TEST(MaterialSheet, ReadsTheEncodingsAndSeparatorsSpreadsheetsSaveIn) {
    const std::string utf8(Sheet);
    const struct {
        const char* name;
        std::string bytes;
        std::string readAs;
    } cases[] = {
        {"CSV UTF-8", utf8, "sheet read as UTF-8, separated by commas"},
        {"CSV UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8,
         "sheet read as UTF-8, separated by commas"},
        {"CSV in code page 932 (Excel's Japanese CSV)", encodeCp932(utf8),
         "sheet read as code page 932, separated by commas"},
        {"Unicode text (UTF-16, tabs)", utf16WithByteOrderMark(tabSeparated(utf8)),
         "sheet read as UTF-16, separated by tabs"},
        {"big-endian UTF-16, tabs", utf16WithByteOrderMark(tabSeparated(utf8), true),
         "sheet read as UTF-16, separated by tabs"},
        {"code page 932, tabs", encodeCp932(tabSeparated(utf8)),
         "sheet read as code page 932, separated by tabs"},
        {"UTF-8, tabs", tabSeparated(utf8), "sheet read as UTF-8, separated by tabs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MaterialSheet sheet = readMaterialSheet(c.bytes, 400);
        EXPECT_TRUE(sheet.problems.empty()) << sheet.problems.front().reason;
        EXPECT_EQ(sheetReadAs(sheet), c.readAs);
        expectSheetRows(sheet);
    }
    // The separator is the first line's: a tab-separated sheet may hold commas in its cells.
    const MaterialSheet tabbed =
        readMaterialSheet("recording\tanswer\ttext\na.wav\t1\t1, 2, 3\n", 400);
    ASSERT_EQ(tabbed.rows.size(), 1u);
    EXPECT_EQ(tabbed.rows[0][SheetColumn::Text], "1, 2, 3");
}

TEST(MaterialSheet, LinesAndColumnsAreTheSpreadsheetsRowsAndCells) {
    for (char separator : {',', '\t'}) {
        SCOPED_TRACE(separator == ',' ? "commas" : "tabs");
        std::string text = "recording,answer,text\n"
                           "a.wav,1,\"three\nline\ncell\"\n"
                           "b.wav,2,x,extra\n";
        for (char& c : text)
            c = c == ',' ? separator : c;
        const MaterialSheet sheet = readMaterialSheet(text, 400);
        ASSERT_EQ(sheet.problems.size(), 1u);
        EXPECT_EQ(sheet.problems[0].line, 3);
        EXPECT_EQ(sheet.problems[0].column, 4);
        EXPECT_EQ(sheet.problems[0].reason, "this row has more fields than the first line names");
    }
}

// A sheet, and the one problem reading it is to give.
struct OneProblem {
    const char* name;
    std::string bytes;
    int line;
    int column;
    std::string columnName;
    std::string reason; // a part of it
};

// Reads the sheet and expects its one problem.
MaterialSheet readWithOneProblem(const OneProblem& expected) {
    MaterialSheet sheet = readMaterialSheet(expected.bytes, 400);
    EXPECT_EQ(sheet.problems.size(), 1u);
    for (const SheetProblem& problem : sheet.problems) {
        EXPECT_EQ(problem.line, expected.line);
        EXPECT_EQ(problem.column, expected.column);
        EXPECT_EQ(problem.columnName, expected.columnName);
        EXPECT_NE(problem.reason.find(expected.reason), std::string::npos) << problem.reason;
    }
    return sheet;
}

// A file in none of the encodings is one problem, where its first bad byte stands, naming the
// encoding it was read in; the fields holding a bad byte are marked, and nothing else is said.
TEST(MaterialSheet, AFileInNoEncodingIsOneProblemAtItsFirstBadByte) {
    const std::string header = "recording,answer,text,description\r\n";
    const std::string row = "a.wav,356,部屋番号,部屋\r\n";
    // 0x85 0x40 is no code page 932 character.
    std::string badCp932 = encodeCp932(header + row + row);
    badCp932.insert(badCp932.rfind(encodeCp932("部屋\r\n")), "\x85\x40");
    std::string twoBadCp932 = badCp932;
    twoBadCp932.insert(twoBadCp932.find(encodeCp932("部屋番号")), "\x85\x40");
    std::string loneSurrogate = utf16WithByteOrderMark(header + row);
    loneSurrogate += std::string("\x00\xD8", 2);
    const OneProblem cases[] = {
        {"code page 932 with one bad byte", badCp932, 3, 4, "description",
         "the sheet is neither UTF-8 nor code page 932 text: read as code page 932, 0x85 0x40 "
         "here is no character of it; save the sheet again from the spreadsheet as CSV or as "
         "Unicode text"},
        {"code page 932 with two", twoBadCp932, 2, 3, "text",
         "read as code page 932, 0x85 0x40 here is no character of it (1 more such place further "
         "on)"},
        {"UTF-8 with a byte-order mark and a code page 932 word",
         "\xEF\xBB\xBF" + header + "a.wav,1," + encodeCp932("部屋") + ",x\n", 2, 3, "text",
         "the sheet is marked as UTF-8 text, but 0x95 here is no UTF-8 character (3 more such "
         "places further on)"},
        {"UTF-16 ending in half a character pair", loneSurrogate, 3, 1, "recording",
         "the sheet is marked as UTF-16 text, but 0x00 0xD8 here is no UTF-16 character"},
        {"a bad first line names no columns", "\x85\x40," + encodeCp932(header.substr(1) + row), 1,
         1, "", "0x85 0x40 here is no character of it"},
    };
    for (const OneProblem& c : cases) {
        SCOPED_TRACE(c.name);
        const MaterialSheet sheet = readWithOneProblem(c);
        // The field holding the bad byte is marked as such.
        for (const SheetRow& row : sheet.rows) {
            for (std::size_t k = 0; k < SheetColumnNames.size(); ++k) {
                if (SheetColumnNames[k] == c.columnName && row.line == c.line) {
                    EXPECT_FALSE(row.readable(static_cast<SheetColumn>(k)));
                }
            }
        }
    }
    // Only the row with the bad byte is marked, and only its field.
    const MaterialSheet sheet = readMaterialSheet(badCp932, 400);
    ASSERT_EQ(sheet.rows.size(), 2u);
    EXPECT_TRUE(sheet.rows[0].readable(SheetColumn::Description));
    EXPECT_FALSE(sheet.rows[1].readable(SheetColumn::Description));
    EXPECT_TRUE(sheet.rows[1].readable(SheetColumn::Text));
    EXPECT_EQ(sheet.rows[1][SheetColumn::Text], "部屋番号");
}

// Well-formed UTF-8 is read as UTF-8 unless it reads as no Japanese and is code page 932 text:
// half-width katakana pairs such as ﾃｽ are also the UTF-8 of Latin letters.
TEST(MaterialSheet, TheEncodingIsDecidedOnceForTheWholeFile) {
    const std::string header = "recording,answer,reading\n";
    const struct {
        const char* name;
        std::string bytes;
        SheetEncoding encoding;
    } cases[] = {
        {"ASCII", header + "a.wav,1,x\n", SheetEncoding::Utf8},
        {"UTF-8 Japanese", header + "a.wav,1,へや\n", SheetEncoding::Utf8},
        {"code page 932 Japanese", encodeCp932(header + "a.wav,1,へや\n"), SheetEncoding::Cp932},
        {"code page 932 half-width katakana that is well-formed UTF-8",
         header + "a.wav,1,\xC3\xBD\xC3\xB1\n", SheetEncoding::Cp932},
        {"UTF-8 whose last row is code page 932",
         header + "a.wav,1,へや\n" + encodeCp932("b.wav,2,へや\n"), SheetEncoding::Utf8},
        {"code page 932 whose last row is UTF-8",
         encodeCp932(header + "a.wav,1,へや\nb.wav,2,へや\n") + "c.wav,3,へや\n",
         SheetEncoding::Cp932},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readMaterialSheet(c.bytes, 400).encoding, c.encoding);
    }
}

std::string repeated(std::string_view text, std::size_t times) {
    std::string result;
    for (std::size_t k = 0; k < times; ++k)
        result += text;
    return result;
}

// A sheet is read within bounds: its size, a field's length, a line's fields, its rows. Each
// bound passed is one problem where it is passed, and what it guards is not done.
TEST(MaterialSheet, EachBoundPassedIsOneProblemWhereItIsPassed) {
    const std::string header = "recording,answer,text,description\n";
    // Rows of ten bytes: where the limit falls is found by counting.
    const std::string row = "a.wav,1,x,\n";
    std::string manyRows = header;
    while (manyRows.size() <= LargestSheetBytes)
        manyRows += row;
    const std::size_t intoRow = (LargestSheetBytes - header.size()) % row.size();
    const int limitLine = 2 + static_cast<int>((LargestSheetBytes - header.size()) / row.size());
    const int limitColumn =
        1 + static_cast<int>(std::count(row.begin(), row.begin() + intoRow, ','));
    const std::string fields64 = "a.wav,1,x,d" + std::string(60, ',') + "\n";
    std::string rows401 = header;
    for (int k = 0; k < 401; ++k)
        rows401 += row;

    const struct {
        OneProblem problem;
        bool endedAtLimit;
    } cases[] = {
        {{"a sheet past its size", manyRows, limitLine, limitColumn, "",
          "the sheet is larger than 1 MiB and is not read past this field"},
         true},
        {{"NUL bytes past the size", std::string(LargestSheetBytes + 1, '\0'), 1, 1, "",
          "the sheet is larger than 1 MiB"},
         true},
        {{"a field of 501 characters", header + "a.wav,1," + std::string(501, 'x') + ",d\n", 2, 3,
          "text",
          "more than 500 characters in one field (“" + std::string(ExcerptCharacters, 'x') +
              "…”); a sentence for the drill is far shorter"},
         false},
        {{"a line of 65 fields", header + "a.wav,1,x,d" + std::string(61, ',') + "\n", 2, 65, "",
          "more than 64 fields in one line; the rest of the line is not read"},
         false},
        {{"a first line of 65 fields, told alone",
          header.substr(0, header.size() - 1) + repeated(",unknown", 61) + "\n" + row, 1, 65, "",
          "more than 64 fields in one line"},
         false},
        {{"401 rows", rows401, 402, 0, "", "more than 400 rows: the drill plays at most 400 items"},
         true},
        {{"one problem for a row, at the first", header + "\"a\"1,\"b\"2,x,d\n", 2, 1, "recording",
          "text follows a closing double quote"},
         false},
        {{"one problem for a row's extra fields, at the first", header + "a.wav,1,x,d,e,f\n", 2, 5,
          "", "this row has more fields than the first line names"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem.name);
        EXPECT_EQ(readWithOneProblem(c.problem).endedAtLimit, c.endedAtLimit);
    }

    // Up to the bounds all is read: 500 characters (kanji in UTF-16 too), 64 fields, 400 rows.
    const std::string longest(LongestFieldCharacters, 'x');
    const std::string longestKanji = repeated("漢", LongestFieldCharacters);
    for (const std::string& bytes :
         {header + "a.wav,1," + longest + "," + longestKanji + "\n",
          testsupport::utf16WithByteOrderMark(header + "a.wav,1,x," + longestKanji + "\n"),
          header + fields64, rows401.substr(0, rows401.size() - row.size())}) {
        const MaterialSheet sheet = readMaterialSheet(bytes, 400);
        EXPECT_TRUE(sheet.problems.empty()) << sheet.problems.front().reason;
        EXPECT_FALSE(sheet.endedAtLimit);
        ASSERT_FALSE(sheet.rows.empty());
        EXPECT_TRUE(sheet.rows[0].readable(SheetColumn::Text));
    }
    const MaterialSheet whole =
        readMaterialSheet(header + "a.wav,1," + longest + "," + longestKanji + "\n", 400);
    EXPECT_EQ(whole.rows[0][SheetColumn::Text], longest);
    EXPECT_EQ(whole.rows[0][SheetColumn::Description], longestKanji);

    // A field past its bound is not read further, the rest of the row is.
    const MaterialSheet cut =
        readMaterialSheet(header + "a.wav,1," + std::string(100'000, 'x') + ",d\n", 400);
    ASSERT_EQ(cut.rows.size(), 1u);
    EXPECT_FALSE(cut.rows[0].readable(SheetColumn::Text));
    EXPECT_TRUE(cut.rows[0].readable(SheetColumn::Description));
    EXPECT_EQ(cut.rows[0][SheetColumn::Description], "d");
}

} // namespace
} // namespace hayakuchi
