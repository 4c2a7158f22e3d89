#pragma once

#include "tools/make_demo/demo_items.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace hayakuchi {

// A demo item once spoken: what its row in the item file says about it.
struct RecordedItem {
    DemoItem item;
    int morae = 0;
    double voicedSeconds = 0; // length without the leading and trailing silence
    double rate = 0;          // morae per voiced second
    int level = 0;
};

// Speaks the item into a wave file with espeak-ng and measures it with sox. Throws
// std::runtime_error when either program fails or no speech is heard.
RecordedItem recordItem(const DemoItem& item, const std::filesystem::path& wave);

// The voiced length in seconds of a wave file: sox trims silence below 1% of full scale
// from both ends and reports the length of what is left.
double measureVoicedSeconds(const std::filesystem::path& wave);

// Reads the "Length (seconds):" figure of sox's stat effect; nothing when it is missing.
std::optional<double> soxStatLength(std::string_view soxOutput);

} // namespace hayakuchi
