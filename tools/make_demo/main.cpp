// hayakuchi-make-demo: speaks demo material for the drill with espeak-ng and measures it with sox.

#include "core/item_table.h"
#include "core/material_layout.h"
#include "core/version.h"
#include "tools/make_demo/demo_generator.h"
#include "tools/make_demo/demo_progress_window.h"
#include "tools/plumbing/command_line.h"
#include "tools/plumbing/progress_line.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

namespace {

std::string usage() {
    using hayakuchi::ItemListFileName, hayakuchi::SoundFolderName;
    return "Usage: hayakuchi-make-demo [--items N] [--jobs N] [--force] [--progress-window] "
           "FOLDER\n"
           "Writes demo material (" +
           std::string(ItemListFileName) + " and " + std::string(SoundFolderName) +
           "/) into FOLDER, unless a complete\n"
           "demo is already there.\n"
           "  --items N  speak only the first N items (1..400; default 400), for a quick try\n"
           "  --jobs N   run N speech and measuring children at once (default: number of cores)\n"
           "  --force    make it again even when it is complete\n"
           "  --progress-window\n"
           "             show the progress in a window with a button to cancel (for a start from\n"
           "             the desktop menu); no window opens when the demo is complete\n"
           "  --help     print this help\n"
           "  --version  print the program's version\n";
}

} // namespace

int main(int argc, char** argv) {
    hayakuchi::DemoRequest request;
    request.jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 64u));
    hayakuchi::CommandLine line("hayakuchi-make-demo", usage(), hayakuchi::ProgramVersion);
    CLI::App& app = line.options();
    app.add_option("--items", request.itemCount)
        ->check(hayakuchi::wholeNumberFrom(1, hayakuchi::ItemCount));
    app.add_option("--jobs", request.jobs)->check(hayakuchi::wholeNumberFrom(1, 64));
    app.add_flag("--force", request.force);
    bool withWindow = false;
    app.add_flag("--progress-window", withWindow);
    std::string folder;
    CLI::Option* folderGiven = app.add_option("FOLDER", folder);
    if (const std::optional<int> status = line.parse(argc, argv))
        return *status;
    if (folderGiven->count() == 0 || folder.empty())
        return line.usageError("no folder given");
    request.folder = folder;
    if (withWindow)
        return hayakuchi::makeDemoWithWindow(argc, argv, request);

    hayakuchi::ProgressLine progress(std::cout);
    const auto started = std::chrono::steady_clock::now();
    try {
        const bool made = hayakuchi::makeDemo(
            request, [&progress](int done, int total) { progress.show(done, total); });
        progress.end();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (made)
            std::printf("Made %d demo items in %.1f s: %s\n", request.itemCount, seconds,
                        request.folder.c_str());
        else
            std::printf("Demo material is complete: %s\n", request.folder.c_str());
        return 0;
    } catch (const std::exception& failure) {
        progress.end();
        std::cerr << "hayakuchi-make-demo: " << failure.what() << "\n";
        return 1;
    }
}
