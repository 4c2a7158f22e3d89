#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hayakuchi {

// One line of the item-list file as the material makers write it. Texts are UTF-8.
struct ItemLine {
    int id = 0;              // the item's number, shown in the table
    std::string stem;        // the recording is recordingPath(stem)
    std::string description; // shown in the table
    std::string answer;      // the number spoken
    int level = 0;           // 1..5 stars
    std::string rate;        // as formatRate writes it
};

// A field that the item-list file cannot store; the text says why.
class UnstorableField : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The stem the material makers give the id-th item (from 1): 0001, 0002, … 0400.
std::string itemStem(int id);

// The rate as written in the item-list file: two decimals, with the given decimal separator.
std::string formatRate(double rate, char decimalSeparator = '.');

// The first character of UTF-8 text that code page 932 cannot hold, named for a message:
// "“𠮷” (U+20BB7)"; nothing when all can be held.
std::optional<std::string> characterWithoutCp932(std::string_view utf8);

// Why a field cannot be stored in the item-list file (a double quote, a line break, a NUL, a
// character without a code page 932 form); nothing when it can.
std::optional<std::string> unstorableReason(std::string_view utf8);

// A field as the drill splits it back: quoted when it holds a blank or a comma. Throws
// UnstorableField when unstorableReason gives a reason.
std::string itemField(std::string_view utf8);

// The item-list file's bytes: one line per item, six comma-separated fields (id, stem,
// description, answer, level, rate), code page 932, CR LF line ends. Throws UnstorableField.
std::string itemListFileContent(std::span<const ItemLine> lines);

} // namespace hayakuchi
