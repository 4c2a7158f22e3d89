#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace hayakuchi {

// What the command line asks for.
struct CheckOptions {
    bool dump = false;
    std::optional<char> decimalSeparator; // from the user's locale when not given
    std::filesystem::path folder = ".";
};

// Reads the command line into options: the exit status to end with at once (after --help,
// --version or a wrong command line, each told), or nothing when the check is to run.
std::optional<int> parseCheckOptions(int argc, char** argv, CheckOptions& options);

// The text --help prints.
std::string checkUsage();

// The decimal separator of the user's locale, as the drill takes it.
char userDecimalSeparator();

} // namespace hayakuchi
