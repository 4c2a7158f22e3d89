#pragma once

#include <filesystem>
#include <functional>

namespace hayakuchi {

struct DemoRequest {
    std::filesystem::path folder; // the demo folder to make, e.g. ~/.local/share/hayakuchi/demo
    int itemCount = 400;
    int jobs = 2;       // children run at the same time
    bool force = false; // rebuild even when a complete demo is there
};

// Called after each item is spoken, with how many are done and how many there are.
using DemoProgress = std::function<void(int done, int total)>;

// Makes the demo folder unless a complete one is already there; returns whether it made one.
// The folder is built in a hidden sibling and renamed into place only when whole, under a
// lock, so an interrupted or concurrent run never leaves a folder that looks finished.
bool makeDemo(const DemoRequest& request, const DemoProgress& progress);

} // namespace hayakuchi
