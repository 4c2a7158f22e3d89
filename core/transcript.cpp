/*
 * Turns a folder's transcript file into a lookup from stem to sentence runs. loadTranscript reads
 * the file, has it parsed, and builds a Transcript only when no problem was reported.
 */
#include "core/transcript.h"

#include "core/material_layout.h"

#include <cerrno>
#include <system_error>

namespace hayakuchi {

Transcript::Transcript(std::vector<TranscriptLine> lines) {
    for (TranscriptLine& line : lines)
        sentences_.emplace(std::move(line.stem), std::move(line.runs));
}

// The key is copied into a std::string because the map's lookup takes its own key type. The
// pointer leads into the map, so it must not outlive this Transcript.
const std::vector<RubyRun>* Transcript::find(std::string_view stem) const {
    const auto found = sentences_.find(std::string(stem));
    return found == sentences_.end() ? nullptr : &found->second;
}

std::variant<Transcript, TranscriptUnavailable>
loadTranscript(const std::filesystem::path& folder) {
    using Trouble = TranscriptUnavailable::Trouble;
    std::string content;
    try {
        content = readTranscriptFile(folder / transcriptPath());
    } catch (const std::system_error& failure) {
        const int error = failure.code().value();
        // ENOTDIR arises when a part of the path is a plain file, which also means no transcript.
        if (error == ENOENT || error == ENOTDIR)
            return TranscriptUnavailable{Trouble::Missing, {}, {}};
        return TranscriptUnavailable{
            Trouble::Unreadable, std::system_category().message(error), {}};
    }
    ReadTranscript read = readTranscript(content);
    if (!read.problems.empty())
        return TranscriptUnavailable{Trouble::Damaged, {}, read.problems.front()};
    return Transcript(std::move(read.lines));
}

} // namespace hayakuchi
