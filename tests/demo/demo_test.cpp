// The demo's plan of sentences, without speaking.

#include "core/cp932.h"
#include "tools/make_demo/demo_items.h"
#include "tools/material/mora_count.h"

#include <gtest/gtest.h>
#include <set>
#include <stdexcept>

namespace hayakuchi {
namespace {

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

} // namespace
} // namespace hayakuchi
