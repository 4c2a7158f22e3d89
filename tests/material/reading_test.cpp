// Readings, mora counts, levels and the item-list file's fields, shared by the demo and the
// material maker.

#include "core/cp932.h"
#include "core/item_table.h"
#include "tools/make_material/text_reading.h"
#include "tools/material/item_list_file.h"
#include "tools/material/kana_number.h"
#include "tools/material/mora_count.h"
#include "tools/material/speech_level.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace hayakuchi {
namespace {

TEST(MoraCount, CountsKanaWithGlidesJoinedAndPunctuationSilent) {
    const struct {
        const char* kana;
        int morae;
    } cases[] = {
        {"きゃく", 2},       // きゃ-く
        {"きっぷ", 3},       // っ is a mora
        {"ぺーじ", 3},       // ー is a mora
        {"さんびゃく", 4},   // さ-ん-びゃ-く
        {"ファイル", 3},     // katakana glide ファ
        {"じゅうよえん", 5}, // じゅ-う-よ-え-ん
        {"でんわばんごうの、さいごのよっつは、", 16},
        {"へやのばんごうは、さんびゃくごじゅうろくごうしつです", 23},
        {"", 0},
        {"「はい」、 そうです！ …", 6}, // brackets, spaces, ellipsis
        {"えー・しー", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(countMorae(c.kana), c.morae) << c.kana;
}

TEST(MoraCount, RejectsTextThatIsNotKana) {
    for (const char* text : {"番号", "ばん 3", "abc", "ｱｲｳ", "\xe3\x81"})
        EXPECT_THROW(countMorae(text), std::invalid_argument) << text;
    try {
        countMorae("とうきょう駅");
    } catch (const std::invalid_argument& failure) {
        EXPECT_STREQ(failure.what(), "“駅” is not kana");
    }
}

TEST(KanaNumber, ReadsNumbersWithTheirSoundChanges) {
    const struct {
        int number;
        const char* reading;
    } cases[] = {
        {1, "いち"},
        {10, "じゅう"},
        {14, "じゅうよん"},
        {100, "ひゃく"},
        {300, "さんびゃく"},
        {600, "ろっぴゃく"},
        {800, "はっぴゃく"},
        {1000, "せん"},
        {3000, "さんぜん"},
        {8000, "はっせん"},
        {1101, "せんひゃくいち"},
        {4444, "よんせんよんひゃくよんじゅうよん"},
        {9999, "きゅうせんきゅうひゃくきゅうじゅうきゅう"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(countingReading(c.number), c.reading) << c.number;
    EXPECT_THROW(countingReading(0), std::out_of_range);
    EXPECT_THROW(countingReading(10000), std::out_of_range);
    EXPECT_EQ(digitReading("0456"), "ぜろよんごろく");
}

TEST(KanaNumber, ReadsNumbersInTextCountedUnlessALeadingZeroMakesThemACode) {
    const struct {
        const char* digits;
        const char* reading;
    } cases[] = {
        {"0", "ぜろ"},
        {"7", "なな"},
        {"0815", "ぜろはちいちご"},
        {"007", "ぜろぜろなな"},
        {"10000", "いちまん"},
        {"12345", "いちまんにせんさんびゃくよんじゅうご"},
        {"10000000", "いっせんまん"},
        {"30000800", "さんぜんまんはっぴゃく"},
        {"123456789", "いちにさんよんごろくななはちきゅう"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberReading(c.digits), c.reading) << c.digits;
    for (const char* bad : {"", "12a", "-3", "３"})
        EXPECT_THROW(numberReading(bad), std::invalid_argument) << bad;
}

// Ordinary Japanese read with the dictionary and counted: long vowels, っ, ん, small kana,
// loan words with ー, numbers in digits with their sound changes, punctuation silent.
TEST(TextReading, ReadsOrdinaryJapaneseAndCountsItsMorae) {
    TextReader reader;
    const struct {
        const char* text;
        const char* reading;
        int morae;
    } cases[] = {
        {"東京", "トーキョー", 4}, // ト-ー-キョ-ー
        {"今日は切符を買った", "キョーワキップオカッタ", 10},
        {"新聞", "シンブン", 4},
        {"コンピューター", "コンピューター", 6},
        {"286", "ニヒャクハチジュウロク", 9},
        {"２８６", "ニヒャクハチジュウロク", 9},
        {"300", "サンビャク", 4},
        {"600", "ロッピャク", 4},
        {"800", "ハッピャク", 4},
        {"3000", "サンゼン", 4},
        {"8000", "ハッセン", 4},
        {"0815", "ゼロハチイチゴ", 7},
        {"部屋は、356号室です。", "ヘヤワサンビャクゴジュウロクゴーシツデス", 18},
        {"駅まで1,000メートル", "エキマデセンメートル", 10},
        {"2.5キロ", "ニテンゴキロ", 6},
        {"「はい」、そうです！", "ハイソーデス", 6},
    };
    for (const auto& c : cases) {
        const std::string reading = reader.readingOf(c.text);
        EXPECT_EQ(reading, c.reading) << c.text;
        EXPECT_EQ(countMorae(reading), c.morae) << c.text;
    }
    for (const char* unreadable : {"𠮷", "ｱｲｳ", "\xff"})
        EXPECT_THROW(reader.readingOf(unreadable), NoReading) << unreadable;
}

// The words of a text, with the kana the transcript shows over their kanji: every character of
// the text kept (blanks and full-width digits too), numbers as counted, は as written.
TEST(TextReading, GivesTheWordsWhoseReadingsGoOverTheirKanji) {
    TextReader reader;
    const struct {
        const char* text;
        std::vector<RubyRun> runs;
    } cases[] = {
        {"部屋は、356号室です。",
         {{"部屋", "へや"},
          {"は、", ""},
          {"356", "さんびゃくごじゅうろく"},
          {"号", "ごう"},
          {"室", "しつ"},
          {"です。", ""}}},
        {"窓口までお越しください",
         {{"窓口", "まどぐち"}, {"までお", ""}, {"越", "こ"}, {"しください", ""}}},
        {"東京 の ２８６番",
         {{"東京", "とうきょう"},
          {" の ", ""},
          {"２８６", "にひゃくはちじゅうろく"},
          {"番", "ばん"}}},
        {"次のバスは1,000円",
         {{"次", "つぎ"}, {"のバスは", ""}, {"1,000", "せん"}, {"円", "えん"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TextReading read = reader.read(c.text);
        EXPECT_EQ(read.reading, reader.readingOf(c.text));
        std::string surfaces;
        for (const ReadToken& word : read.words)
            surfaces += word.surface;
        EXPECT_EQ(surfaces, c.text);
        EXPECT_EQ(rubyRuns(read.words), c.runs);
    }
}

TEST(TextReading, AMissingDictionaryNamesThePackage) {
    try {
        TextReader reader("/nonexistent/unidic");
        FAIL() << "opened a dictionary that is not there";
    } catch (const std::runtime_error& failure) {
        EXPECT_NE(std::string(failure.what()).find("unidic-mecab"), std::string::npos)
            << failure.what();
    }
}

TEST(SpeechLevel, FollowTheRateInFiveBands) {
    const struct {
        double rate;
        int level;
    } cases[] = {{3.0, 1},  {7.49, 1},  {7.5, 2},  {9.49, 2}, {9.5, 3},
                 {11.5, 4}, {13.49, 4}, {13.5, 5}, {20.0, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(levelForRate(c.rate), c.level) << c.rate;
}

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
