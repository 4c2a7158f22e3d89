#include "tools/make_demo/demo_items.h"

#include "tools/material/item_list_file.h"
#include "tools/material/kana_number.h"

#include <array>
#include <cstdio>
#include <random>
#include <string_view>

namespace hayakuchi {
namespace {

// A sentence with one number in it: before + the number's reading + after.
struct SentenceForm {
    std::string_view topic; // the item's description in the table
    std::string_view before;
    std::string_view after;
    int low;
    int high;
    bool digitByDigit; // read as a telephone number, answer keeps its leading zeros
    bool yenCounter;   // 4 before えん is read よ (よえん, not よんえん)
};

constexpr std::array<SentenceForm, 8> SentenceForms = {{
    {"部屋番号", "へやのばんごうは、", "ごうしつです", 101, 999, false, false},
    {"バス乗り場", "つぎのばすは、", "ばんのりばからでます", 1, 40, false, false},
    {"教科書のページ", "きょうかしょの、", "ぺーじをひらいてください", 1, 399, false, false},
    {"駅までの距離", "えきまでは、", "めーとるあります", 100, 9999, false, false},
    {"電話番号", "でんわばんごうの、さいごのよっつは、", "です", 0, 9999, true, false},
    {"本の値段", "このほんのねだんは、", "えんです", 100, 9999, false, true},
    {"受付番号", "うけつけばんごう、", "ばんのかたは、まどぐちへどうぞ", 1, 999, false, false},
    {"山の高さ", "このやまのたかさは、", "めーとるです", 500, 3776, false, false},
}};

// The speed range covers calm to very rapid speech (about 6 to 15 morae per second).
constexpr int SlowestWordsPerMinute = 120;
constexpr int FastestWordsPerMinute = 370;

// std::mt19937's sequence is fixed by the standard, the library's distributions are not, so
// the ranges are taken by hand to give the same demo everywhere.
int pick(std::mt19937& random, int low, int high) {
    return low + static_cast<int>(random() % static_cast<std::uint32_t>(high - low + 1));
}

} // namespace

std::vector<DemoItem> planDemoItems(int count, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<DemoItem> items;
    items.reserve(count);
    for (int id = 1; id <= count; ++id) {
        const SentenceForm& form = SentenceForms[pick(random, 0, SentenceForms.size() - 1)];
        const int number = pick(random, form.low, form.high);
        DemoItem item;
        item.id = id;
        item.stem = itemStem(id);
        std::string reading;
        if (form.digitByDigit) {
            char digits[8];
            std::snprintf(digits, sizeof digits, "%04d", number); // the last four of a number
            item.answer = digits;
            reading = digitReading(item.answer);
        } else {
            item.answer = std::to_string(number);
            reading = countingReading(number);
            if (form.yenCounter && number % 10 == 4)
                reading.erase(reading.size() - std::string_view("ん").size());
        }
        item.description = std::string(form.topic);
        item.spoken = std::string(form.before) + reading + std::string(form.after);
        item.wordsPerMinute = pick(random, SlowestWordsPerMinute, FastestWordsPerMinute);
        item.pitch = pick(random, 35, 65);
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace hayakuchi
