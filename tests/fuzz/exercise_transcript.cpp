/*
 * Reads the bytes as a transcript, checks the problems and lines that come out, then puts those
 * lines through three further uses: splitting again, writing and rereading, and lookup by stem.
 * Lines are checked even when the input also had problems.
 */
#include "tests/fuzz/exercise_transcript.h"

#include "core/ruby_runs.h"
#include "core/transcript.h"
#include "core/transcript_file.h"
#include "core/utf8_text.h"

#include <algorithm>
#include <string_view>

namespace hayakuchi {
namespace {

void require(bool rule) {
    if (!rule)
        __builtin_trap();
}

} // namespace

void exerciseTranscript(std::span<const std::uint8_t> data) {
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    const ReadTranscript read = readTranscript(bytes);
    // An upper bound: "a\nb" gives 2, empty input 1, and a closing newline counts one line more.
    const auto lineCount = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    for (const TranscriptProblem& problem : read.problems)
        require(problem.line >= 0 && problem.line <= lineCount && problem.column >= 0 &&
                !problem.reason.empty());
    for (const TranscriptLine& line : read.lines) {
        require(!line.stem.empty() && isValidUtf8(line.stem));
        require(line.lineNumber >= 1 && line.lineNumber <= lineCount);
        require(!line.runs.empty());
        const std::string sentence = sentenceText(line.runs);
        require(isValidUtf8(sentence) && codePoints(sentence).size() <= LongestSentenceCharacters);
        // Split again as words with readings: the sentence stays what it was.
        std::vector<ReadToken> words;
        for (const RubyRun& run : line.runs)
            words.push_back({run.text, run.ruby});
        // Compares only the joined text, so the runs themselves may be divided differently.
        require(sentenceText(rubyRuns(words)) == sentence);
    }

    // Stems and runs must survive the round trip in the same order; line numbers are not compared.
    const ReadTranscript again = readTranscript(transcriptFileContent(read.lines));
    require(again.problems.empty());
    require(again.lines.size() == read.lines.size());
    for (std::size_t i = 0; i < read.lines.size(); ++i) {
        require(again.lines[i].stem == read.lines[i].stem);
        require(again.lines[i].runs == read.lines[i].runs);
    }
    const Transcript transcript(read.lines);
    // Checks that each stem is found, not which line it leads to.
    for (const TranscriptLine& line : read.lines)
        require(transcript.find(line.stem) != nullptr);
}

} // namespace hayakuchi
