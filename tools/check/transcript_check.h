#pragma once

#include "core/transcript_file.h"
#include "tools/check/position_check.h"

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace hayakuchi {

// What the checker finds in a folder's transcript file.
struct TranscriptCheck {
    int sentenceCount = 0;                   // lines read whole
    std::vector<TranscriptProblem> problems; // in the file's order
};

// Checks the folder's transcript (transcriptPath): its notation and bounds, and that each
// stem is the stem of an item at one of the positions checked. Nothing when the folder has no
// transcript file, which is material as before.
std::optional<TranscriptCheck> checkTranscript(const std::filesystem::path& folder,
                                               std::span<const PositionCheck> positions);

} // namespace hayakuchi
