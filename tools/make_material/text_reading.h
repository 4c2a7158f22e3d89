#pragma once

#include "core/ruby_runs.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hayakuchi {

// Where Debian's unidic-mecab package installs the compiled dictionary.
inline const std::filesystem::path UnidicFolder = "/var/lib/mecab/dic/unidic";

// Text that could not be read; the message names the part and says why.
class NoReading : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Text read aloud: what is counted, and the words the text is made of.
struct TextReading {
    std::string reading;          // in katakana, as it sounds (readingOf)
    std::vector<ReadToken> words; // the whole text cut into words, each with its kana as written
};

// Reads ordinary Japanese text (kanji, kana, digits, punctuation) aloud, in katakana: each
// word's pronunciation from MeCab with the UniDic dictionary, long vowels as ー (東京 →
// トーキョー), numbers in digits as counted numbers (286 → ニヒャクハチジュウロク).
// The dictionary is opened once, by its own path, whatever /etc/mecabrc names. Not for use
// from several threads at once.
class TextReader {
public:
    // Throws std::runtime_error naming the package when the dictionary is missing.
    explicit TextReader(const std::filesystem::path& dictionary = UnidicFolder);
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;
    ~TextReader();

    // Throws NoReading for text that is not UTF-8, holds a word the dictionary cannot read, or
    // that MeCab cannot read at all.
    std::string readingOf(std::string_view text);

    // The reading and the words (numbers in digits are words of their own, read as
    // counted); the words' surfaces, blanks between them included, make up the text exactly.
    // Throws as readingOf does.
    TextReading read(std::string_view text);

private:
    void readWords(std::string_view text, TextReading& into);

    struct Tagger;
    std::unique_ptr<Tagger> tagger_;
};

} // namespace hayakuchi
