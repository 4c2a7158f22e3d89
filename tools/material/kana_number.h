#pragma once

#include <string>

namespace hayakuchi {

// How a whole number from 1 to 9999 is read aloud, in hiragana, with the sound changes of
// the hundreds and thousands (さんびゃく, ろっぴゃく, はっせん): 356 → さんびゃくごじゅうろく.
std::string countingReading(int number);

// A number read digit by digit, as telephone and room numbers are: "0456" → ぜろよんごろく.
std::string digitReading(std::string_view digits);

} // namespace hayakuchi
