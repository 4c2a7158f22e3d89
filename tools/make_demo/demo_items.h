#pragma once

#include "core/ruby_runs.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hayakuchi {

// One demo item as planned, before it is spoken: the sentence, in kana and as written, and how
// to speak it.
struct DemoItem {
    int id = 0;                   // 1-based, also the item's position
    std::string stem;             // the recording is recordingPath(stem)
    std::string description;      // what the number is, for the table: 部屋番号
    std::string spoken;           // the sentence in kana, the number as its kana reading
    std::vector<RubyRun> written; // the sentence as the transcript shows it: 部屋(へや)の…
    std::string answer;           // the number spoken, in digits
    int wordsPerMinute = 0;       // espeak-ng speed
    int pitch = 0;                // espeak-ng pitch, 0..99
};

// The seed that makes every demo the same.
inline constexpr std::uint32_t DemoSeed = 605;

// Plans the first `count` items of the demo from the seed; the same seed always gives the
// same items, and a shorter plan is the start of a longer one.
std::vector<DemoItem> planDemoItems(int count, std::uint32_t seed = DemoSeed);

} // namespace hayakuchi
