#pragma once

#include "tools/make_demo/item_recording.h"

#include <filesystem>
#include <span>
#include <string>

namespace hayakuchi {

// Bumped whenever the generated material changes, so that an older cache is rebuilt.
inline constexpr int DemoContentVersion = 2;

// The file whose presence, with the expected text, says a demo folder was finished.
inline constexpr std::string_view CompletionMarkerName = ".hayakuchi-demo-complete";
inline constexpr std::string_view SoundFolderName = "kopa0605";

std::string completionMarkerText(int itemCount);

// True when the folder holds a finished demo of this many items from this generator version:
// the marker matches, and the item file and every sound file are there.
bool isCompleteDemo(const std::filesystem::path& folder, int itemCount);

// The rate as written in the item file: two decimals with a full stop, whatever the locale.
std::string formatRate(double rate);

// The item file's bytes: one line per item, six comma-separated fields (id, stem, description,
// answer, level, rate), code page 932, CR LF line ends.
std::string itemListContent(std::span<const RecordedItem> items);

// Writes the item file and then the marker into a folder whose sound files are all written.
void finishDemoFolder(const std::filesystem::path& folder, std::span<const RecordedItem> items);

// Puts a finished folder in place of `target` (a broken old one is moved aside and removed);
// `finished` must be a sibling of `target` on the same file system.
void publishDemoFolder(const std::filesystem::path& finished, const std::filesystem::path& target);

} // namespace hayakuchi
