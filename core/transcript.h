#pragma once

#include "core/ruby_runs.h"
#include "core/transcript_file.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace hayakuchi {

// The sentences of a material folder by their items' stems, as the drill shows them after the
// answer.
class Transcript {
public:
    explicit Transcript(std::vector<TranscriptLine> lines);

    // The sentence of the item with this stem (UTF-8); null when the transcript has none.
    const std::vector<RubyRun>* find(std::string_view stem) const;

private:
    std::unordered_map<std::string, std::vector<RubyRun>> sentences_;
};

// Why a folder's transcript cannot be shown.
struct TranscriptUnavailable {
    enum class Trouble {
        Missing,    // there is no transcript file: material as before
        Unreadable, // not a plain file, or not readable; `reason` is the system's message
        Damaged,    // `problem` is the first thing wrong in it
    };
    Trouble trouble = Trouble::Missing;
    std::string reason;
    TranscriptProblem problem;
};

// Reads the transcript of the material folder (the current directory unless given); a file
// with any problem is not used, so that what the learner sees is what hayakuchi-check passed.
std::variant<Transcript, TranscriptUnavailable>
loadTranscript(const std::filesystem::path& folder = {});

} // namespace hayakuchi
