#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hayakuchi {

// The frame every command-line tool parses its options in, over CLI11: the program adds its
// options and arguments to options(), then calls parse. -h, --help and --version are answered
// once the whole line has parsed, so that "-h --bogus" is an error; a wrong command line is told
// on stderr as "PROGRAM: reason" and "Try "PROGRAM --help"." and ends with exit status 2.
class CommandLine {
public:
    // usage: what --help prints. version: the program's version, as --version shows it.
    CommandLine(std::string program, std::string usage, std::string_view version);

    CLI::App& options() { return app_; }

    // Describes an argument left over once the program's own are taken (a second folder, say);
    // the default says it was not expected.
    void describeExtraArgument(std::function<std::string(const std::string&)> describe) {
        describeExtra_ = std::move(describe);
    }

    // Parses argv: the exit status to end with (0 after --help or --version, 2 after a wrong
    // command line, each told), or nothing when the program is to go on.
    std::optional<int> parse(int argc, char** argv);

    // A wrong command line found after parsing, such as a missing argument: told as parse tells
    // them; returns the exit status 2.
    int usageError(std::string_view reason) const;

private:
    std::string program_;
    std::string usage_;
    std::string versionLine_;
    CLI::App app_;
    bool help_ = false;
    bool version_ = false;
    std::function<std::string(const std::string&)> describeExtra_;
};

// Checks that an option's value is a whole number from lowest to highest. A validator's text
// follows the option's name: "--jobs takes a number from 1 to 64, not "0"".
CLI::Validator wholeNumberFrom(int lowest, int highest);

// Checks --decimal-separator for every tool that takes it: one ASCII character that may
// separate a rate's decimals by the drill's own rule (isDecimalSeparator in core/conversions.h),
// so not a digit, sign, exponent letter, blank or double quote.
CLI::Validator decimalSeparatorCharacter();

} // namespace hayakuchi
