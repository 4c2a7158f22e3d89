/*
 * Gives a test a uniquely named temporary folder and fills it with raw bytes or sox tones. The
 * constructor creates the folder, the writers build their paths inside it, and the destructor
 * removes it, so fixtures must not outlive their ScratchFolder.
 */
#include "tests/audio/scratch_files.h"

#include "tests/audio/child_process.h"

#include <cstdlib>
#include <fstream>

namespace hayakuchi::testsupport {

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hayakuchi-audio.XXXXXX");
    // mkdtemp replaces the X's in place, hence the writable buffer; on failure `path_` stays
    // empty.
    if (mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
    }
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path_.empty()) {
        std::filesystem::remove_all(path_, ignored);
    }
}

std::string ScratchFolder::write(const std::string& name,
                                 std::span<const std::uint8_t> bytes) const {
    const auto where = file(name);
    std::ofstream out(where, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return where;
}

std::string makeTone(const ScratchFolder& folder, const std::string& name, const Tone& tone) {
    const auto where = folder.file(name);
    std::vector<std::string> command = {
        "sox", "-n", "-r", std::to_string(tone.rate), "-c", std::to_string(tone.channels)};
    // sox applies format options to the file name that follows, so the encoding must precede
    // `where`.
    command.insert(command.end(), tone.encoding.begin(), tone.encoding.end());
    command.insert(command.end(), {where, "synth", std::to_string(tone.seconds), "sine",
                                   std::to_string(tone.frequency), "vol", "0.5"});
    return ChildProcess::run(command) == 0 ? where : "";
}

} // namespace hayakuchi::testsupport
