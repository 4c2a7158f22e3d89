#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <string>

namespace hayakuchi {

// Hands every input kept in one of a harness's folders (tests/fuzz/seeds/<harness> or
// tests/fuzz/regressions/<harness>) to exercise, so the ordinary build replays what the fuzzer
// starts from and what it once found; returns how many.
inline int
replayFuzzRegressions(const std::filesystem::path& folder,
                      const std::function<void(std::span<const std::uint8_t>)>& exercise) {
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename() == ".keep")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        exercise({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        ++replayed;
    }
    return replayed;
}

} // namespace hayakuchi
