#pragma once

#include "core/material_layout.h"
#include "tools/make_demo/item_recording.h"

#include <filesystem>
#include <span>
#include <string>

namespace hayakuchi {

// Bumped whenever the generated material changes, so that an older cache is rebuilt.
inline constexpr int DemoContentVersion = 5;

// The file whose presence, with the expected text, says a demo folder was finished.
inline constexpr std::string_view CompletionMarkerName = ".hayakuchi-demo-complete";

std::string completionMarkerText(int itemCount);

// True when the folder holds a finished demo of this many items from this generator version:
// the marker matches, and the item-list file, the transcript and every sound file are there.
bool isCompleteDemo(const std::filesystem::path& folder, int itemCount);

// The item-list file's bytes: one line per item, its rate and level from its morae and spoken
// length (measuredRate), the rate with a full stop whatever the locale.
std::string demoItemListFileContent(std::span<const RecordedItem> items);

// The transcript's bytes: each item's sentence as written, with its readings.
std::string demoTranscriptContent(std::span<const RecordedItem> items);

// Writes the item-list file, the transcript and then the marker into a folder whose sound files
// are all written.
void finishDemoFolder(const std::filesystem::path& folder, std::span<const RecordedItem> items);

} // namespace hayakuchi
