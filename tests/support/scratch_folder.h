#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace hayakuchi::testsupport {

// A new, empty folder of its own for one test, under the system's temporary folder, removed
// with everything in it when this goes (even where a test took its permissions away). Raises
// std::runtime_error when it cannot be made. The path is canonical, as messages show it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Writes the bytes to a file in the folder; returns its path.
    std::string write(const std::string& name, std::span<const std::uint8_t> bytes) const;

private:
    std::filesystem::path path_;
};

} // namespace hayakuchi::testsupport
