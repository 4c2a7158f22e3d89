// hayakuchi-make-demo: speaks demo material for the drill with espeak-ng and measures it with sox.

#include "core/item_table.h"
#include "core/material_layout.h"
#include "core/version.h"
#include "tools/make_demo/demo_generator.h"
#include "tools/make_demo/demo_progress_window.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace {

std::string usage() {
    using hayakuchi::ItemListFileName, hayakuchi::SoundFolderName;
    return "usage: hayakuchi-make-demo [--items N] [--jobs N] [--force] [--progress-window] "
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

std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int usageError(std::string_view message) {
    std::cerr << "hayakuchi-make-demo: " << message << "\n" << usage();
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    hayakuchi::DemoRequest request;
    request.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool haveFolder = false;
    bool withWindow = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << usage();
            return 0;
        }
        if (argument == "--version") {
            std::cout << "hayakuchi-make-demo " << hayakuchi::ProgramVersion << "\n";
            return 0;
        }
        if (argument == "--force") {
            request.force = true;
        } else if (argument == "--progress-window") {
            withWindow = true;
        } else if (argument == "--items" || argument == "--jobs") {
            if (i + 1 == argc)
                return usageError(std::string(argument) + " needs a number");
            const std::optional<int> number = wholeNumber(argv[++i]);
            const int highest = argument == "--items" ? hayakuchi::ItemCount : 64;
            if (!number || *number < 1 || *number > highest)
                return usageError(std::string(argument) + " takes a number from 1 to " +
                                  std::to_string(highest));
            (argument == "--items" ? request.itemCount : request.jobs) = *number;
        } else if (argument.starts_with("-") || haveFolder) {
            return usageError("unexpected argument " + std::string(argument));
        } else {
            request.folder = argument;
            haveFolder = true;
        }
    }
    if (!haveFolder)
        return usageError("no folder given");
    if (withWindow)
        return hayakuchi::makeDemoWithWindow(argc, argv, request);

    const bool onTerminal = ::isatty(STDOUT_FILENO);
    const auto started = std::chrono::steady_clock::now();
    try {
        const bool made = hayakuchi::makeDemo(request, [&](int done, int total) {
            if (onTerminal)
                std::cout << "\ritem " << done << "/" << total << std::flush;
            else if (done % 25 == 0 || done == total)
                std::cout << "item " << done << "/" << total << std::endl;
        });
        if (onTerminal && made)
            std::cout << "\n";
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (made)
            std::printf("Made %d demo items in %.1f s: %s\n", request.itemCount, seconds,
                        request.folder.c_str());
        else
            std::printf("Demo material is complete: %s\n", request.folder.c_str());
        return 0;
    } catch (const std::exception& failure) {
        if (onTerminal)
            std::cout << "\n";
        std::cerr << "hayakuchi-make-demo: " << failure.what() << "\n";
        return 1;
    }
}
