#pragma once

#include "tools/make_demo/demo_items.h"

#include <filesystem>

namespace hayakuchi {

// A demo item once spoken: what its row in the item-list file says about it.
struct RecordedItem {
    DemoItem item;
    int morae = 0;
    double spokenSeconds = 0; // length without the leading and trailing silence
};

// Speaks the item into a wave file with espeak-ng and measures its spoken length. Throws
// std::runtime_error when a program fails or no speech is heard.
RecordedItem recordItem(const DemoItem& item, const std::filesystem::path& wave);

} // namespace hayakuchi
