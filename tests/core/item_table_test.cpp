/*
 * Pins down how the bytes of an item list become rows and cells. Two parameterized suites give
 * ItemTable::fromContent a single line or whole contents, and two helpers turn the table into
 * nested vectors to compare. Further tests take fromContent as the reference: ItemListReader fed
 * in small chunks and ItemTable::load reading from disk must give the same rows. Load failures are
 * compared by their full message.
 */
#include "core/drill_error.h"
#include "core/item_table.h"
#include "tests/support/scratch_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

using namespace hayakuchi;
using namespace std::string_literals;

namespace {

// The row's cells up to the last filled one.
std::vector<std::string> cells(const ItemTable& table, int row) {
    std::vector<std::string> out;
    for (int c = 0; c < ColumnCount; ++c)
        out.emplace_back(table.cell(c, row));
    // An empty field is expected as a single blank, so an empty string marks a cell the line never
    // filled: "a," stays {"a", " "} and the columns after it are dropped.
    while (!out.empty() && out.back().empty())
        out.pop_back();
    return out;
}

std::vector<std::vector<std::string>> allRows(const ItemTable& table) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < table.lineCount(); ++r)
        rows.push_back(cells(table, r));
    return rows;
}

struct LineCase {
    const char* name;
    std::string line;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup; the escaped form keeps control and lead
// bytes readable when a case fails.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.line);
}

class SplitLine : public testing::TestWithParam<LineCase> {};

TEST_P(SplitLine, GivesTheCells) {
    const auto& c = GetParam();
    auto table = ItemTable::fromContent(c.line);
    // A line of nothing but blanks still counts as one row, with no cells.
    ASSERT_EQ(table.lineCount(), 1);
    EXPECT_EQ(cells(table, 0), c.expected);
}

const std::string SjisA = "\x82\xA0";  // あ
const std::string SjisSo = "\x83\x5C"; // ソ: its trail byte is a backslash
// The lead byte takes the next byte whatever it is, so this comma does not separate: "\x82,b,c"
// gives "\x82,b" and "c".
const std::string LeadBeforeComma = "\x82,";

// Control bytes such as 0x01 and 0x1F separate like blanks, and a run of them separates once. A
// comma as the last byte opens one more field, but with a blank after it it does not. Fields past
// the sixth are dropped. In pairThenUnquoted the doubled quote gives one quote, the next closes
// the field, and y" follows as unquoted text. Some literals are split because a hex escape would
// otherwise swallow a following b or a.
INSTANTIATE_TEST_SUITE_P(
    Fields, SplitLine,
    testing::Values(
        LineCase{"blanksOnly", " \t \x1F", {}},
        LineCase{"emptyFieldBetween", "a,,b", {"a", " ", "b"}},
        LineCase{"commaLastByte", "a,", {"a", " "}}, LineCase{"commaThenBlankAtEnd", "a, ", {"a"}},
        LineCase{"blankThenCommaAtEnd", "a ,", {"a", " "}}, LineCase{"commaAlone", ",", {" ", " "}},
        LineCase{"blanksAndCommas", "a b,c", {"a", "b", "c"}},
        LineCase{"leadingBlanks",
                 "  \ta\x01\x02"
                 "b",
                 {"a", "b"}},
        LineCase{
            "typicalItem", "1,0456,desc,1234,3,7.5", {"1", "0456", "desc", "1234", "3", "7.5"}},
        LineCase{"spaceShiftsColumns",
                 "1,001,two words,1234,3,7.5",
                 {"1", "001", "two", "words", "1234", "3"}},
        LineCase{"eightFields", "1,2,3,4,5,6,7,8", {"1", "2", "3", "4", "5", "6"}},
        LineCase{"quotedWithComma", "\"x, y\",2", {"x, y", "2"}},
        LineCase{"quoteThenText", "\"ab\"cd", {"ab", "cd"}},
        LineCase{"quotePairs", "\"say \"\"hi\"\"\"", {"say \"hi\""}},
        LineCase{"pairThenUnquoted", "\"x\"\"\"y\"", {"x\"", "y\""}},
        LineCase{"emptyQuoted", "\"\",b", {" ", "b"}}, LineCase{"quotedSpace", "\" \"", {" "}},
        LineCase{"quoteInsideUnquoted", "a\"b c", {"a\"b", "c"}},
        LineCase{"unterminatedQuote", "a,\"b, c \"\"d", {"a", "b, c \"d"}},
        LineCase{"quoteAtEnd", "a,\"", {"a", " "}},
        LineCase{"bomIsText",
                 "\xEF\xBB\xBF"
                 "a,b",
                 {"\xEF\xBB\xBF"
                  "a",
                  "b"}},
        LineCase{"doubleByteText", SjisA + "," + SjisSo, {SjisA, SjisSo}},
        LineCase{"leadByteTakesComma", LeadBeforeComma + "b,c", {LeadBeforeComma + "b", "c"}},
        LineCase{"leadByteTakesQuote", "\"\x82\"x\",y", {"\x82\"x", "y"}},
        LineCase{"leadByteAtEnd", "a,\x82", {"a", "\x82"}},
        LineCase{"halfWidthKatakanaSingle", "\xB1,\xB2", {"\xB1", "\xB2"}}),
    [](const auto& info) { return info.param.name; });

struct ContentCase {
    const char* name;
    std::string content;
    std::vector<std::vector<std::string>> rows;
};

void PrintTo(const ContentCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.content);
}

class SplitContent : public testing::TestWithParam<ContentCase> {};

TEST_P(SplitContent, GivesTheRows) {
    EXPECT_EQ(allRows(ItemTable::fromContent(GetParam().content)), GetParam().rows);
}

// CR, LF and CR LF each end one line, so "\n\r" is two ends with an empty line between. A NUL ends
// the content, even in the middle of a line; the s suffix keeps the bytes after it in the string.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitContent,
    testing::Values(ContentCase{"empty", "", {}}, ContentCase{"crlf", "a\r\nb\r\n", {{"a"}, {"b"}}},
                    ContentCase{"lf", "a\nb\n", {{"a"}, {"b"}}},
                    ContentCase{"cr", "a\rb\r", {{"a"}, {"b"}}},
                    ContentCase{"noFinalLineEnd", "a\r\nb", {{"a"}, {"b"}}},
                    ContentCase{"lfcrMakesEmptyLine", "a\n\rb", {{"a"}, {}, {"b"}}},
                    ContentCase{"crcrlfMakesEmptyLine", "a\r\r\nb", {{"a"}, {}, {"b"}}},
                    ContentCase{"emptyLinesCount", "\n\na\n", {{}, {}, {"a"}}},
                    ContentCase{"nulEndsContent", "a\nb\0c\nd"s, {{"a"}, {"b"}}},
                    ContentCase{"nulAfterLineEnd", "a\n\0b"s, {{"a"}}},
                    ContentCase{"nulFirst", "\0a"s, {}}),
    [](const auto& info) { return info.param.name; });

TEST(ItemTable, CellOutsideTheFilledPartIsEmpty) {
    auto table = ItemTable::fromContent("a,b\n");
    EXPECT_EQ(table.cell(1, 0), "b");
    EXPECT_EQ(table.cell(2, 0), "");
    EXPECT_EQ(table.cell(0, 1), "");
    EXPECT_EQ(table.cell(0, 399), "");
    EXPECT_EQ(table.cell(0, 100000), "");
    EXPECT_EQ(table.cell(6, 0), "");
    EXPECT_EQ(table.cell(-1, -1), "");
}

TEST(ItemTable, StopsAfterTheLastReachableLine) {
    std::string content;
    for (int i = 1; i <= 450; ++i)
        content += std::to_string(i) + ",x\r\n";
    auto table = ItemTable::fromContent(content);
    EXPECT_EQ(table.lineCount(), ItemCount);
    EXPECT_EQ(table.cell(0, 399), "400");
    EXPECT_EQ(table.cell(0, 400), "");
}

// However the content is cut into chunks, the table is the one the whole content gives.
TEST(ItemListReader, ChunksGiveTheSameTableAsTheWholeContent) {
    std::mt19937 random(1234);
    // The bytes that steer the splitting, so that a cut can fall between CR and LF, inside a quote
    // pair or after a lead byte. The s suffix keeps the NUL in.
    const std::string alphabet = "ab ,\"\r\n\t\x82\xA0\0"s;
    for (int round = 0; round < 300; ++round) {
        std::string content;
        const int length = static_cast<int>(random() % 200);
        for (int i = 0; i < length; ++i)
            content += alphabet[random() % alphabet.size()];
        const auto whole = allRows(ItemTable::fromContent(content));

        ItemListReader reader;
        std::size_t pos = 0;
        while (pos < content.size() && reader.wantsMore()) {
            // One to seven bytes, never none, so pos moves on each time; substr shortens the last
            // chunk to what is left.
            const std::size_t size = 1 + random() % 7;
            reader.feed(std::string_view(content).substr(pos, size));
            pos += size;
        }
        ASSERT_EQ(allRows(reader.finish()), whole)
            << "content: " << testing::PrintToString(content);
    }
}

class LoadFile : public testing::Test {
protected:
    std::filesystem::path write(const std::string& content) {
        auto file = dir_ / std::string(ItemListFileName);
        // Binary keeps the line ends as given, and the temporary stream closes at the end of the
        // statement, so the file is complete before its path is returned.
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
    // The fallback text matches no expected message, so a load that wrongly succeeds fails the
    // comparison.
    std::string messageOfLoad(const std::filesystem::path& file) {
        try {
            ItemTable::load(file);
        } catch (const DrillError& e) {
            return e.what();
        }
        return "(no failure)";
    }
    // Must stay before dir_, which is initialised from it: members are initialised in the order of
    // declaration.
    testsupport::ScratchFolder scratch_;
    const std::filesystem::path& dir_ = scratch_.path();
};

TEST_F(LoadFile, ReadsAFileLargerThanOneChunk) {
    std::string content;
    for (int i = 1; i <= 400; ++i)
        content += std::to_string(i) + "," + std::string(500, 'x') + "\r\n";
    // The 400 lines fill the table, so this long unended line lies past the last row and must
    // leave no trace.
    content += std::string(200000, 'z');
    auto table = ItemTable::load(write(content));
    EXPECT_EQ(allRows(table), allRows(ItemTable::fromContent(content)));
    EXPECT_EQ(table.cell(0, 399), "400");
}

TEST_F(LoadFile, EmptyFileIsNoFailure) {
    EXPECT_EQ(ItemTable::load(write("")).lineCount(), 0);
}

TEST_F(LoadFile, MissingFileRaisesTheOpenFailureWithTheFullPath) {
    const auto cwd = std::filesystem::current_path();
    // The name passed is relative, so the folder has to be the working directory; the message must
    // still give the full path.
    std::filesystem::current_path(dir_);
    const auto message = messageOfLoad(ItemListFileName);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(message, "ファイル " + (dir_ / "kopa0605t_src.txt").string() +
                           " は開けません。 No such file or directory ");
}

// On Linux a directory opens for reading and only the read fails, yet the message must be that of
// a failed open.
TEST_F(LoadFile, DirectoryRaisesTheOpenFailure) {
    std::filesystem::create_directory(dir_ / "sub");
    EXPECT_EQ(messageOfLoad(dir_ / "sub"),
              "ファイル " + (dir_ / "sub").string() + " は開けません。 Is a directory ");
}

} // namespace
