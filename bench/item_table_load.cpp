// Prints how long loading the item-list file takes for a 400-line file and for a 1 GiB file whose
// first 400 lines are the same items, and their ratio: the rest of a large file must cost
// nothing, since only the first 400 lines are reachable.
#include "core/item_table.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string items() {
    std::string text;
    for (int i = 1; i <= 400; ++i) {
        // About 100 bytes a line, as a teacher's file with a short description has.
        char line[160];
        std::snprintf(line, sizeof line,
                      "%d,%04d,\"item %d: a short description of what the recording says\","
                      "%d,%d,%d.%d\r\n",
                      i, i, i, 100000 + i * 7919, 1 + i % 5, 5 + i % 9, i % 10);
        text += line;
    }
    return text;
}

double medianMicroseconds(const std::filesystem::path& file, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        const auto table = hayakuchi::ItemTable::load(file);
        const auto end = Clock::now();
        if (table.lineCount() != 400)
            std::fprintf(stderr, "unexpected line count %d\n", table.lineCount());
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

long maxResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    const long long bigBytes = argc > 1 ? std::stoll(argv[1]) : (1LL << 30);
    const auto dir = std::filesystem::temp_directory_path() /
                     ("hayakuchi-load-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto small = dir / "small.txt";
    const auto big = dir / "big.txt";
    const std::string head = items();
    std::ofstream(small, std::ios::binary) << head;
    {
        std::ofstream out(big, std::ios::binary);
        out << head;
        const std::string filler = std::string(1023, 'x') + "\n";
        for (long long written = static_cast<long long>(head.size()); written < bigBytes;
             written += static_cast<long long>(filler.size()))
            out << filler;
    }

    const int runs = 31;
    medianMicroseconds(small, 3); // warm the page cache and the allocator
    const double smallTime = medianMicroseconds(small, runs);
    const long smallPeak = maxResidentKiB();
    const double bigTime = medianMicroseconds(big, runs);
    const long bigPeak = maxResidentKiB();

    std::printf("item-list file of %zu bytes (400 lines): %.1f us (median of %d)\n", head.size(),
                smallTime, runs);
    std::printf("item-list file of %lld bytes (400 lines + filler): %.1f us (median of %d)\n",
                static_cast<long long>(std::filesystem::file_size(big)), bigTime, runs);
    std::printf("ratio large/small: %.2f\n", bigTime / smallTime);
    std::printf("peak resident: %ld KiB after the small file, %ld KiB after the large one\n",
                smallPeak, bigPeak);
    std::filesystem::remove_all(dir);
    return 0;
}
