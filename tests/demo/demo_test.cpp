// The demo's plan of sentences, without speaking.

#include "core/cp932.h"
#include "tools/make_demo/demo_items.h"
#include "tools/material/kana_number.h"
#include "tools/material/mora_count.h"

#include <gtest/gtest.h>
#include <set>
#include <stdexcept>

namespace hayakuchi {
namespace {

// The plan takes only a count, so equal counts must give equal plans and a smaller count the
// beginning of the larger plan. Stems count from 1 and are padded to four digits.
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
        // encodeCp932 throws on a character that CP932 lacks, so this proves that the description
        // can be written in that encoding.
        EXPECT_NO_THROW(encodeCp932(item.description)) << item.description;
        EXPECT_NO_THROW(countMorae(item.spoken)) << item.spoken;
        // The digit check below would pass an empty answer, since find_first_not_of finds nothing
        // in it.
        EXPECT_FALSE(item.answer.empty());
        EXPECT_EQ(item.answer.find_first_not_of("0123456789"), std::string::npos);
        EXPECT_GE(item.wordsPerMinute, 80);
        EXPECT_LE(item.wordsPerMinute, 450);
        stems.insert(item.stem);
    }
    // A set drops repeats, so 400 entries mean that no two items share a stem.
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

    // Counted so that the よえん check cannot pass merely because no price in the plan ends in 4.
    int pricesEndingInFour = 0;
    for (const DemoItem& item : plan) {
        SCOPED_TRACE(item.answer + ": " + item.spoken);
        // Telephone numbers are read digit by digit and other answers as one number, 286 as
        // にひゃくはちじゅうろく. Going through stoi would also lose a leading zero.
        std::string reading = item.description == "電話番号"
                                  ? digitReading(item.answer)
                                  : countingReading(std::stoi(item.answer));
        if (item.description == "本の値段" && item.answer.back() == '4') {
            // A 4 before the counter えん is read よ: ...よえん, never ...よんえん.
            ASSERT_TRUE(reading.ends_with("よん"));
            // Erases by bytes: ん takes three in UTF-8, so よん becomes よ with no broken character
            // left behind.
            reading.erase(reading.size() - std::string_view("ん").size());
            EXPECT_TRUE(item.spoken.ends_with(reading + "えんです"));
            EXPECT_EQ(item.spoken.find("よんえん"), std::string::npos);
            ++pricesEndingInFour;
        }
        // For a price ending in 4 this looks for the reading already shortened to よ.
        EXPECT_NE(item.spoken.find(reading), std::string::npos);
    }
    EXPECT_GT(pricesEndingInFour, 0) << "no price ending in 4 to read よえん";
}

} // namespace
} // namespace hayakuchi
