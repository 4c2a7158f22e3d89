// Readings, mora counts, levels and the item file's fields, shared by the demo and the material
// maker.

#include "tools/material/item_file.h"
#include "tools/material/kana_number.h"
#include "tools/material/mora_count.h"
#include "tools/material/speech_level.h"

#include <gtest/gtest.h>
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

TEST(SpeechLevel, FollowTheRateInFiveBands) {
    const struct {
        double rate;
        int level;
    } cases[] = {{3.0, 1},  {7.49, 1},  {7.5, 2},  {9.49, 2}, {9.5, 3},
                 {11.5, 4}, {13.49, 4}, {13.5, 5}, {20.0, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(levelForRate(c.rate), c.level) << c.rate;
}

TEST(ItemFile, RatesAreWrittenWithTwoDecimals) {
    EXPECT_EQ(formatRate(9.6), "9.60");
    EXPECT_EQ(formatRate(11.006), "11.01");
    EXPECT_EQ(formatRate(7.0), "7.00");
}

} // namespace
} // namespace hayakuchi
