/*
 * Builds a sox command line for one sine tone and runs it as a child process.
 */
#include "tests/audio/tone_files.h"

#include "tests/support/child_process.h"

namespace hayakuchi::testsupport {

std::string makeTone(const ScratchFolder& folder, const std::string& name, const Tone& tone) {
    const auto where = folder.file(name);
    std::vector<std::string> command = {
        "sox", "-n", "-r", std::to_string(tone.rate), "-c", std::to_string(tone.channels)};
    // Sox applies format options to the file named next, so these must come before the output
    // path.
    command.insert(command.end(), tone.encoding.begin(), tone.encoding.end());
    command.insert(command.end(), {where, "synth", std::to_string(tone.seconds), "sine",
                                   std::to_string(tone.frequency), "vol", "0.5"});
    return ChildProcess::run(command) == 0 ? where : "";
}

} // namespace hayakuchi::testsupport
