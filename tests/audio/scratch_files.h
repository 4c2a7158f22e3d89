#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace hayakuchi::testsupport {

// A folder of its own for one test's fixtures, removed with everything in it afterwards.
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

// A sine tone made by sox at half of full scale. `encoding` is sox's output options, e.g.
// {"-e", "ima-adpcm"} or {"-b", "24"}; the rate and channel count are the file's.
struct Tone {
    double frequency = 440;
    double seconds = 0.5;
    int rate = 44100;
    int channels = 1;
    std::vector<std::string> encoding;
};

// Returns the file's path; empty when sox failed.
std::string makeTone(const ScratchFolder& folder, const std::string& name, const Tone& tone);

} // namespace hayakuchi::testsupport
