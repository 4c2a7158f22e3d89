// The demo's sentences, number readings, mora counts and measurements, without speaking.

#include "core/cp932.h"
#include "tools/make_demo/demo_folder.h"
#include "tools/make_demo/demo_items.h"
#include "tools/make_demo/item_recording.h"
#include "tools/make_demo/kana_number.h"
#include "tools/make_demo/mora_count.h"

#include <gtest/gtest.h>
#include <set>
#include <stdexcept>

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
    };
    for (const auto& c : cases)
        EXPECT_EQ(countMorae(c.kana), c.morae) << c.kana;
}

TEST(MoraCount, RejectsTextThatIsNotKana) {
    for (const char* text : {"番号", "ばん 3", "abc"})
        EXPECT_THROW(countMorae(text), std::invalid_argument) << text;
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

TEST(DemoPlan, IsFixedByTheSeedAndAShortPlanStartsTheFullOne) {
    const std::vector<DemoItem> full = planDemoItems(400);
    const std::vector<DemoItem> again = planDemoItems(400);
    const std::vector<DemoItem> few = planDemoItems(5);
    ASSERT_EQ(full.size(), 400u);
    for (std::size_t i = 0; i < full.size(); ++i)
        EXPECT_EQ(full[i].spoken, again[i].spoken);
    for (std::size_t i = 0; i < few.size(); ++i) {
        EXPECT_EQ(few[i].spoken, full[i].spoken);
        EXPECT_EQ(few[i].wordsPerMinute, full[i].wordsPerMinute);
    }
    EXPECT_EQ(full.front().stem, "0001");
    EXPECT_EQ(full.back().stem, "0400");
}

TEST(DemoPlan, EveryItemHasSpeakableKanaAndADescriptionThatStaysOneField) {
    std::set<std::string> stems;
    for (const DemoItem& item : planDemoItems(400)) {
        // A blank, comma or quote would split the description into further fields.
        EXPECT_EQ(item.description.find_first_of(" \t,\""), std::string::npos);
        EXPECT_NO_THROW(encodeCp932(item.description)) << item.description;
        EXPECT_NO_THROW(countMorae(item.spoken)) << item.spoken;
        EXPECT_FALSE(item.answer.empty());
        EXPECT_EQ(item.answer.find_first_not_of("0123456789"), std::string::npos);
        EXPECT_GE(item.wordsPerMinute, 80);
        EXPECT_LE(item.wordsPerMinute, 450);
        stems.insert(item.stem);
    }
    EXPECT_EQ(stems.size(), 400u);
}

TEST(DemoPlan, EveryItemSpeaksItsAnswer) {
    const std::vector<DemoItem> plan = planDemoItems(400);
    // The start of the demo, written out: sentence and answer as a learner meets them.
    const struct {
        const char* answer;
        const char* spoken;
    } start[] = {
        {"286", "きょうかしょの、にひゃくはちじゅうろくぺーじをひらいてください"},
        {"7646", "えきまでは、ななせんろっぴゃくよんじゅうろくめーとるあります"},
        {"5", "つぎのばすは、ごばんのりばからでます"},
    };
    for (std::size_t i = 0; i < std::size(start); ++i) {
        EXPECT_EQ(plan[i].answer, start[i].answer);
        EXPECT_EQ(plan[i].spoken, start[i].spoken);
    }

    int pricesEndingInFour = 0;
    for (const DemoItem& item : plan) {
        SCOPED_TRACE(item.answer + ": " + item.spoken);
        std::string reading = item.description == "電話番号"
                                  ? digitReading(item.answer)
                                  : countingReading(std::stoi(item.answer));
        if (item.description == "本の値段" && item.answer.back() == '4') {
            // A 4 before the counter えん is read よ: ...よえん, never ...よんえん.
            ASSERT_TRUE(reading.ends_with("よん"));
            reading.erase(reading.size() - std::string_view("ん").size());
            EXPECT_TRUE(item.spoken.ends_with(reading + "えんです"));
            EXPECT_EQ(item.spoken.find("よんえん"), std::string::npos);
            ++pricesEndingInFour;
        }
        EXPECT_NE(item.spoken.find(reading), std::string::npos);
    }
    EXPECT_GT(pricesEndingInFour, 0) << "no price ending in 4 to read よえん";
}

TEST(DemoLevels, FollowTheRateInFiveBands) {
    const struct {
        double rate;
        int level;
    } cases[] = {{3.0, 1},  {7.49, 1},  {7.5, 2},  {9.49, 2}, {9.5, 3},
                 {11.5, 4}, {13.49, 4}, {13.5, 5}, {20.0, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(levelForRate(c.rate), c.level) << c.rate;
}

TEST(DemoFile, RatesAreWrittenWithAFullStopAndTwoDecimals) {
    EXPECT_EQ(formatRate(9.6), "9.60");
    EXPECT_EQ(formatRate(11.006), "11.01");
    EXPECT_EQ(formatRate(7.0), "7.00");
}

TEST(SoxStat, ReadsTheLengthLine) {
    const std::string output = "Samples read:             66741\n"
                               "Length (seconds):      3.026803\n"
                               "Scaled by:         2147483647.0\n";
    ASSERT_TRUE(soxStatLength(output).has_value());
    EXPECT_DOUBLE_EQ(*soxStatLength(output), 3.026803);
    EXPECT_FALSE(soxStatLength("sox FAIL formats: can't open input file").has_value());
    EXPECT_FALSE(soxStatLength("Length (seconds):   \n").has_value());
}

} // namespace
} // namespace hayakuchi
