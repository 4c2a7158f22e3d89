#include "core/ruby_runs.h"

#include "core/utf8_text.h"

namespace hayakuchi {
namespace {

bool isKana(char32_t c) {
    return (c >= U'ぁ' && c <= U'ゖ') || c == U'ゝ' || c == U'ゞ' || (c >= U'ァ' && c <= U'ヺ') ||
           c == U'ー' || c == U'ヽ' || c == U'ヾ';
}

// A stretch of a word that is all kana, or has none.
struct Segment {
    std::u32string text;
    bool kana = false;
};

std::vector<Segment> segmentsOf(std::u32string_view word) {
    std::vector<Segment> segments;
    for (const char32_t c : word) {
        if (segments.empty() || segments.back().kana != isKana(c))
            segments.push_back({{}, isKana(c)});
        segments.back().text += c;
    }
    return segments;
}

// Finds how many characters of the reading (in hiragana) each segment takes: a kana segment
// its own kana, any other at least one. The shortest reading for the kanji is tried first;
// failures are remembered, so that a long word costs segments × reading² steps at most.
class Alignment {
public:
    Alignment(const std::vector<Segment>& segments, std::u32string_view reading)
        : segments_(segments), reading_(reading), lengths_(segments.size()),
          failed_(segments.size() * (reading.size() + 1), false) {}

    bool found() { return from(0, 0); }
    std::size_t length(std::size_t segment) const { return lengths_[segment]; }

private:
    bool from(std::size_t segment, std::size_t at) {
        if (segment == segments_.size())
            return at == reading_.size();
        const std::size_t memo = segment * (reading_.size() + 1) + at;
        if (failed_[memo])
            return false;
        const Segment& current = segments_[segment];
        if (current.kana) {
            const std::u32string kana = toHiragana(current.text);
            if (reading_.substr(at, kana.size()) == kana) {
                lengths_[segment] = kana.size();
                if (from(segment + 1, at + kana.size()))
                    return true;
            }
        } else {
            for (std::size_t length = 1; at + length <= reading_.size(); ++length) {
                lengths_[segment] = length;
                if (from(segment + 1, at + length))
                    return true;
            }
        }
        failed_[memo] = true;
        return false;
    }

    const std::vector<Segment>& segments_;
    std::u32string_view reading_;
    std::vector<std::size_t> lengths_;
    std::vector<bool> failed_;
};

void append(std::vector<RubyRun>& runs, std::string text, std::string ruby) {
    if (text.empty())
        return;
    if (ruby.empty() && !runs.empty() && runs.back().ruby.empty())
        runs.back().text += text;
    else
        runs.push_back({std::move(text), std::move(ruby)});
}

void appendToken(std::vector<RubyRun>& runs, const ReadToken& token) {
    const std::u32string surface = codePoints(token.surface);
    const std::u32string reading = toHiragana(codePoints(token.reading));
    if (reading.empty() || toHiragana(surface) == reading) {
        append(runs, token.surface, {});
        return;
    }
    const std::vector<Segment> segments = segmentsOf(surface);
    Alignment alignment(segments, reading);
    if (!alignment.found()) {
        append(runs, token.surface, toUtf8(reading));
        return;
    }
    std::size_t at = 0;
    for (std::size_t k = 0; k < segments.size(); ++k) {
        const std::size_t length = alignment.length(k);
        append(runs, toUtf8(segments[k].text),
               segments[k].kana ? std::string() : toUtf8(reading.substr(at, length)));
        at += length;
    }
}

} // namespace

std::vector<RubyRun> rubyRuns(std::span<const ReadToken> tokens) {
    std::vector<RubyRun> runs;
    for (const ReadToken& token : tokens)
        appendToken(runs, token);
    return runs;
}

std::vector<RubyRun> wholeSentenceRuby(std::string_view sentence, std::string_view reading) {
    std::vector<RubyRun> runs;
    const std::u32string kana = toHiragana(codePoints(reading));
    if (kana.empty() || toHiragana(codePoints(sentence)) == kana)
        append(runs, std::string(sentence), {});
    else
        append(runs, std::string(sentence), toUtf8(kana));
    return runs;
}

std::string sentenceText(std::span<const RubyRun> runs) {
    std::string text;
    for (const RubyRun& run : runs)
        text += run.text;
    return text;
}

std::string readingText(std::span<const RubyRun> runs) {
    std::string text;
    for (const RubyRun& run : runs)
        text += run.ruby.empty() ? run.text : run.ruby;
    return text;
}

} // namespace hayakuchi
