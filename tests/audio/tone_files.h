#pragma once

#include "tests/support/scratch_folder.h"

#include <string>
#include <vector>

namespace hayakuchi::testsupport {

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
