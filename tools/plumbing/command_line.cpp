#include "tools/plumbing/command_line.h"

#include "core/conversions.h"

#include <charconv>
#include <iostream>

namespace hayakuchi {

CommandLine::CommandLine(std::string program, std::string usage, std::string_view version)
    : program_(std::move(program)), usage_(std::move(usage)),
      versionLine_(program_ + " " + std::string(version) + "\n"), app_(program_) {
    // Plain flags rather than CLI11's own, which would answer before the rest is checked.
    app_.set_help_flag();
    app_.add_flag("-h,--help", help_);
    app_.add_flag("--version", version_);
    // What is left over is told in the program's own words below.
    app_.allow_extras();
    describeExtra_ = [](const std::string& argument) {
        return "unexpected argument \"" + argument + "\"";
    };
}

std::optional<int> CommandLine::parse(int argc, char** argv) {
    try {
        app_.parse(argc, argv);
    } catch (const CLI::ArgumentMismatch& error) {
        // CLI11 names the option first: "--jobs: 1 required N missing".
        const std::string what = error.what();
        return usageError(what.substr(0, what.find(':')) + " needs a value");
    } catch (const CLI::ValidationError& error) {
        // "--jobs: takes a number …", from the validators below, reads "--jobs takes a number …".
        std::string what = error.what();
        if (const std::size_t colon = what.find(": "); colon != std::string::npos)
            what.erase(colon, 1);
        return usageError(what);
    } catch (const CLI::ParseError& error) {
        return usageError(error.what());
    }
    for (const std::string& extra : app_.remaining()) {
        if (extra == "--")
            continue; // the end of the options, kept by CLI11
        if (extra.size() > 1 && extra.starts_with('-'))
            return usageError("unknown option \"" + extra + "\"");
        return usageError(describeExtra_(extra));
    }
    if (help_) {
        std::cout << usage_ << std::flush;
        return 0;
    }
    if (version_) {
        std::cout << versionLine_ << std::flush;
        return 0;
    }
    return std::nullopt;
}

int CommandLine::usageError(std::string_view reason) const {
    std::cerr << program_ << ": " << reason << "\nTry \"" << program_ << " --help\".\n";
    return 2;
}

CLI::Validator wholeNumberFrom(int lowest, int highest) {
    return CLI::Validator(
        [lowest, highest](const std::string& text) {
            int value = 0;
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), value);
            if (error == std::errc() && end == text.data() + text.size() && value >= lowest &&
                value <= highest)
                return std::string();
            return "takes a number from " + std::to_string(lowest) + " to " +
                   std::to_string(highest) + ", not \"" + text + "\"";
        },
        "N");
}

CLI::Validator decimalSeparatorCharacter() {
    return CLI::Validator(
        [](const std::string& text) {
            if (text.size() != 1 || text[0] == '\0' || static_cast<unsigned char>(text[0]) >= 0x80)
                return "must be one ASCII character, not \"" + text + "\"";
            if (!isDecimalSeparator(text[0]))
                return "must be one ASCII character other than a digit, a sign, e, a blank or a "
                       "double quote, not \"" +
                       text + "\"";
            return std::string();
        },
        "C");
}

} // namespace hayakuchi
