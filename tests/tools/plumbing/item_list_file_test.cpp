// The item-list file as the makers write it: rates, quoted fields, fields it cannot hold.

#include "core/cp932.h"
#include "core/item_table.h"
#include "tools/plumbing/item_list_file.h"

#include <gtest/gtest.h>
#include <vector>

namespace hayakuchi {
namespace {

TEST(ItemListFile, RatesAreWrittenWithTwoDecimalsAndTheGivenSeparator) {
    EXPECT_EQ(formatRate(9.6), "9.60");
    EXPECT_EQ(formatRate(11.006), "11.01");
    EXPECT_EQ(formatRate(7.0), "7.00");
    EXPECT_EQ(formatRate(12.345, ','), "12,35");
}

// What is written is what the drill splits back, cell for cell.
TEST(ItemListFile, FieldsWithBlanksOrCommasAreQuotedAndReadBackWhole) {
    const std::vector<ItemLine> lines = {
        {1, "0001", "部屋番号", "0815", 3, "10.42"}, {2, "0002", "two words", "286", 1, "7,25"},
        {3, "0003", "電話, 自宅", "1", 5, "14.00"},  {4, "0004", "", "12", 2, "8.00"},
        {5, "0005", "tab\there", "3", 2, "8.00"},
    };
    const std::string content = itemListFileContent(lines);
    EXPECT_EQ(content.substr(0, content.find('\n') + 1),
              encodeCp932("1,0001,部屋番号,0815,3,10.42\r\n"));
    const ItemTable table = ItemTable::fromContent(content);
    ASSERT_EQ(table.lineCount(), 5);
    for (int row = 0; row < 5; ++row) {
        const ItemLine& line = lines[row];
        const std::string description = line.description.empty() ? " " : line.description;
        const std::string expected[] = {
            std::to_string(line.id),    line.stem, description, line.answer,
            std::to_string(line.level), line.rate};
        for (int column = 0; column < ColumnCount; ++column)
            EXPECT_EQ(decodeCp932(table.cell(column, row)), expected[column]) << row << column;
    }
}

TEST(ItemListFile, FieldsTheFileCannotHoldAreRefusedWithTheReason) {
    const struct {
        const char* field;
        const char* reason;
    } cases[] = {
        {"say \"hi\"", "double quote"},
        {"two\nlines", "line break"},
        {"𠮷野家", "“𠮷” (U+20BB7)"},
        {"caf\xc3", "not UTF-8"},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> reason = unstorableReason(c.field);
        ASSERT_TRUE(reason.has_value()) << c.field;
        EXPECT_NE(reason->find(c.reason), std::string::npos) << *reason;
        EXPECT_THROW(itemField(c.field), UnstorableField);
    }
    EXPECT_FALSE(unstorableReason("部屋番号 ①").has_value());
}

} // namespace
} // namespace hayakuchi
