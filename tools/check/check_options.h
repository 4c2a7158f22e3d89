#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace hayakuchi {

// What the command line asks for.
struct CheckOptions {
    bool help = false;
    bool version = false;
    bool dump = false;
    std::optional<char> decimalSeparator; // from the user's locale when not given
    std::filesystem::path folder = ".";
};

// A command line the checker cannot follow; the text says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name; raises UsageError for anything it does not know.
CheckOptions parseCheckOptions(std::span<const std::string> arguments);

// The text --help prints.
std::string checkUsage();

// The decimal separator of the user's locale, as the drill takes it.
char userDecimalSeparator();

} // namespace hayakuchi
