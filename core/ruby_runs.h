#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hayakuchi {

// A word of a sentence as MeCab cut it, with its reading in kana (hiragana or katakana, as
// written: は read は, not わ); empty for what is not read, such as punctuation. Texts are UTF-8.
struct ReadToken {
    std::string surface;
    std::string reading;
};

// A piece of a sentence as the learner sees it: its text, and the reading drawn over it in
// small hiragana (furigana) where it has one.
struct RubyRun {
    std::string text;
    std::string ruby; // empty: the text is shown as it is

    bool operator==(const RubyRun&) const = default;
};

// The sentence the words make, cut where readings go. Each word's kanji, digits and letters get
// the part of its reading that is theirs; kana written in the word stay outside the ruby, as
// okurigana do (話し はなし → 話(はな)し, お越し おこし → お越(こ)し), and a word in kana alone,
// katakana words included, or one without a reading gets none. Where the word's kana are not
// found in its reading, the whole word takes the reading. Neighbouring pieces without a reading
// are joined.
std::vector<RubyRun> rubyRuns(std::span<const ReadToken> tokens);

// A sentence whose reading was given for it as a whole: the reading over the whole sentence,
// or no ruby where the sentence is already that reading (kana alone).
std::vector<RubyRun> wholeSentenceRuby(std::string_view sentence, std::string_view reading);

// The sentence the runs show.
std::string sentenceText(std::span<const RubyRun> runs);

// How the runs are read: each run's ruby, or its text where it has none.
std::string readingText(std::span<const RubyRun> runs);

} // namespace hayakuchi
