/*
 * Checks how words with their readings become runs of text, with hiragana over the parts that need
 * a reading. A table of cases drives rubyRuns word by word, wholeSentenceRuby is checked with one
 * reading for a full sentence, and sentenceText and readingText turn runs back into plain strings.
 * The last test bounds the work spent on a word that cannot be aligned.
 */
#include "core/ruby_runs.h"

#include <gtest/gtest.h>

namespace hayakuchi {
namespace {

using Runs = std::vector<RubyRun>;
using Tokens = std::vector<ReadToken>;

// The kana of a word are looked up in its reading, hiragana and katakana counting as equal, and
// what lies between them goes over the rest: in 取り扱い, り and い split とりあつかい into と for 取 and あつか
// for 扱.
TEST(RubyRuns, ReadingsGoOverTheKanjiDigitsAndLettersOfEachWord) {
    const struct {
        const char* what;
        Tokens tokens;
        Runs runs;
    } cases[] = {
        {"okurigana stay outside the ruby",
         {{"話し", "ハナシ"}, {"ます", "マス"}},
         {{"話", "はな"}, {"します", ""}}},
        {"a kana prefix too",
         {{"窓口", "マドグチ"},
          {"まで", "マデ"},
          {"お", "オ"},
          {"越し", "コシ"},
          {"ください", "クダサイ"}},
         {{"窓口", "まどぐち"}, {"までお", ""}, {"越", "こ"}, {"しください", ""}}},
        {"kana inside a word split it",
         {{"取り扱い", "トリアツカイ"}},
         {{"取", "と"}, {"り", ""}, {"扱", "あつか"}, {"い", ""}}},
        {"a number in digits read in kana",
         {{"部屋", "へや"},
          {"は", "は"},
          {"、", ""},
          {"356", "さんびゃくごじゅうろく"},
          {"号室", "ごうしつ"}},
         {{"部屋", "へや"}, {"は、", ""}, {"356", "さんびゃくごじゅうろく"}, {"号室", "ごうしつ"}}},
        {"a number with separators and a decimal part",
         {{"12,345.5", "いちまんにせんさんびゃくよんじゅうごてんご"}},
         {{"12,345.5", "いちまんにせんさんびゃくよんじゅうごてんご"}}},
        {"katakana words, in katakana or hiragana readings, get none",
         {{"バス", "バス"}, {"は", "ハ"}, {"ページ", "ぺーじ"}, {"を", "ヲ"}},
         {{"バスはページを", ""}}},
        {"a katakana word with a kanji", {{"バス停", "バステイ"}}, {{"バス", ""}, {"停", "てい"}}},
        {"letters", {{"ＣＤ", "シーディー"}}, {{"ＣＤ", "しーでぃー"}}},
        {"long vowels of the dictionary's kana are kept",
         {{"東京", "トウキョウ"}, {"ラーメン屋", "ラーメンヤ"}},
         {{"東京", "とうきょう"}, {"ラーメン", ""}, {"屋", "や"}}},
        {"a word whose kana are not in its reading takes it whole",
         {{"今日は", "こんにちわ"}},
         {{"今日は", "こんにちわ"}}},
        {"a word without a reading is shown as it is",
         {{"〓", ""}, {"です", "デス"}},
         {{"〓です", ""}}},
        {"the shortest reading that lets the kana fall into place",
         {{"大人しい", "おとなしい"}, {"落ち着く", "おちつく"}},
         {{"大人", "おとな"}, {"しい", ""}, {"落", "お"}, {"ち", ""}, {"着", "つ"}, {"く", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Neighbouring runs without ruby are expected as one, even across words: し of 話し and the
        // word ます make します. Runs with ruby stay apart, as 356 and 号室 do.
        EXPECT_EQ(rubyRuns(c.tokens), c.runs);
    }
}

TEST(RubyRuns, ASentenceGivenAReadingAsAWholeHasItOverTheWholeSentence) {
    EXPECT_EQ(wholeSentenceRuby("電話番号の最後の四つは0815です",
                                "でんわばんごうのさいごのよっつはぜろはちいちごです"),
              (Runs{{"電話番号の最後の四つは0815です",
                     "でんわばんごうのさいごのよっつはぜろはちいちごです"}}));
    // In hiragana, whichever kana the sheet used.
    EXPECT_EQ(wholeSentenceRuby("東京", "トウキョウ"), (Runs{{"東京", "とうきょう"}}));
    // A row with a reading and no text: the reading is the sentence, with nothing over it.
    EXPECT_EQ(wholeSentenceRuby("ばすのりば", "ばすのりば"), (Runs{{"ばすのりば", ""}}));
    // Text and reading differ only in the kind of kana, so nothing goes over the text.
    EXPECT_EQ(wholeSentenceRuby("バス", "ばす"), (Runs{{"バス", ""}}));
    EXPECT_EQ(wholeSentenceRuby("", ""), Runs{});
}

TEST(RubyRuns, TheSentenceAndHowItIsRead) {
    const Runs runs = rubyRuns(Tokens{{"話し", "ハナシ"}, {"ます", "マス"}, {"。", ""}});
    EXPECT_EQ(sentenceText(runs), "話します。");
    // A run's ruby replaces its text, and a run without ruby is read as written: はな, then します。
    EXPECT_EQ(readingText(runs), "はなします。");
}

TEST(RubyRuns, ALongWordThatDoesNotAlignEndsAtOnce) {
    // A hundred kanji, each before an あ, and a reading of あ alone that ends in い, which no
    // あ of the word can match: tried blindly, the ways to share out the あ would never end.
    std::string surface;
    for (int i = 0; i < 100; ++i)
        surface += "字あ";
    std::string reading;
    // With 250 あ there is at least one for each of the 100 kanji and 100 あ of the word, so the
    // length alone does not rule a match out.
    for (int i = 0; i < 250; ++i)
        reading += "あ";
    reading += "い";
    const Runs runs = rubyRuns(Tokens{{surface, reading}});
    // With no alignment the word takes its reading whole, as 今日は does above.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs.front().text, surface);
    EXPECT_EQ(runs.front().ruby, reading);
}

} // namespace
} // namespace hayakuchi
