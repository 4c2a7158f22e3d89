#include "tools/make_demo/demo_items.h"

#include "tools/plumbing/item_list_file.h"
#include "tools/speech/kana_number.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <string_view>

namespace hayakuchi {
namespace {

// A sentence with one number in it: the words before the number, the number, the words after.
// Words are written "surface|reading", or as the kana alone; the punctuation is spoken too, as
// the pause it makes.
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
    {"部屋番号", "部屋|へや の 番号|ばんごう は 、", "号室|ごうしつ です", 101, 999, false, false},
    {"バス乗り場", "次|つぎ の バス|ばす は 、", "番|ばん 乗り場|のりば から 出ます|でます", 1, 40,
     false, false},
    {"教科書のページ", "教科書|きょうかしょ の 、", "ページ|ぺーじ を 開いて|ひらいて ください", 1,
     399, false, false},
    {"駅までの距離", "駅|えき まで は 、", "メートル|めーとる あります", 100, 9999, false, false},
    {"電話番号", "電話|でんわ 番号|ばんごう の 、 最後|さいご の 四つ|よっつ は 、", "です", 0,
     9999, true, false},
    {"本の値段", "この 本|ほん の 値段|ねだん は 、", "円|えん です", 100, 9999, false, true},
    // Long enough to fill more than one line under the answer.
    {"受付番号", "受付|うけつけ 番号|ばんごう 、",
     "番|ばん の 方|かた は 、 お 手続き|てつづき に 必要|ひつよう な 書類|しょるい を お "
     "持ち|もち "
     "の うえ 、 窓口|まどぐち まで お 越し|こし ください",
     1, 999, false, false},
    {"山の高さ", "この 山|やま の 高さ|たかさ は 、", "メートル|めーとる です", 500, 3776, false,
     false},
}};

// The words of a form's part, as SentenceForm writes them.
std::vector<ReadToken> wordsOf(std::string_view words) {
    std::vector<ReadToken> tokens;
    while (!words.empty()) {
        const std::string_view word = words.substr(0, words.find(' '));
        words.remove_prefix(std::min(words.size(), word.size() + 1));
        const std::size_t bar = word.find('|');
        tokens.push_back(
            {std::string(word.substr(0, bar)),
             std::string(bar == std::string_view::npos ? word : word.substr(bar + 1))});
    }
    return tokens;
}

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
        std::vector<ReadToken> words = wordsOf(form.before);
        words.push_back({item.answer, reading});
        for (ReadToken& word : wordsOf(form.after))
            words.push_back(std::move(word));
        for (const ReadToken& word : words)
            item.spoken += word.reading;
        item.written = rubyRuns(words);
        item.wordsPerMinute = pick(random, SlowestWordsPerMinute, FastestWordsPerMinute);
        item.pitch = pick(random, 35, 65);
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace hayakuchi
