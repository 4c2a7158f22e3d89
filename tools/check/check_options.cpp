#include "tools/check/check_options.h"

#include "core/conversions.h"
#include "core/material_layout.h"

#include <QLocale>

namespace hayakuchi {
namespace {

char separatorArgument(const std::string& text) {
    if (text.size() != 1 || static_cast<unsigned char>(text[0]) >= 0x80 || text[0] == '\0')
        throw UsageError("the decimal separator must be one ASCII character, not \"" + text + "\"");
    return text[0];
}

} // namespace

CheckOptions parseCheckOptions(std::span<const std::string> arguments) {
    CheckOptions options;
    bool folderGiven = false;
    bool optionsEnded = false;
    const std::string separatorOption = "--decimal-separator";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            options.help = true;
        } else if (!optionsEnded && argument == "--version") {
            options.version = true;
        } else if (!optionsEnded && argument == "--dump") {
            options.dump = true;
        } else if (!optionsEnded && argument == separatorOption) {
            if (i + 1 == arguments.size())
                throw UsageError(separatorOption + " needs a character");
            options.decimalSeparator = separatorArgument(arguments[++i]);
        } else if (!optionsEnded && argument.starts_with(separatorOption + "=")) {
            options.decimalSeparator =
                separatorArgument(argument.substr(separatorOption.size() + 1));
        } else if (!optionsEnded && argument.size() > 1 && argument.starts_with('-')) {
            throw UsageError("unknown option \"" + argument + "\"");
        } else if (folderGiven) {
            throw UsageError("only one folder can be checked, got \"" + options.folder.string() +
                             "\" and \"" + argument + "\"");
        } else {
            if (argument.empty())
                throw UsageError("the folder name is empty");
            options.folder = argument;
            folderGiven = true;
        }
    }
    return options;
}

std::string checkUsage() {
    return R"(Usage: hayakuchi-check [--dump] [--decimal-separator C] [DIR]

Checks the drill's material in DIR (default: the current directory): the item-list
file )" + std::string(ItemListFileName) +
           " and the sound files in DIR/" + std::string(SoundFolderName) +
           R"(. Each position 1-400 is
played next and then revealed, as the drill would do it; every problem is reported
with the position first and the text the drill's error box would show. Runs of
positions with the same problem are folded into one line. An item-list file saved
in UTF-8 instead of code page 932 is reported as a problem too.

Options:
  --dump                  print one JSON object per position (JSON Lines) instead:
                          position, cells, level_line, sound_path, sound_found,
                          answer_line, rate_line, error
  --decimal-separator C   read speech rates with C as the decimal separator
                          (default: the user's locale's separator, or "." when
                          that is not one ASCII character)
  -h, --help              print this help
  --version               print the program's version

Exit status:
  0  every position plays and reveals without error and every sound file exists
  1  problems were found
  2  the item-list file cannot be opened (the error box's text goes to stderr),
     or the command line is wrong
)";
}

char userDecimalSeparator() {
    // Read the way the drill reads it, from Qt's locale data: the C library knows only the
    // locales generated on this machine and would disagree with the drill elsewhere.
    return decimalSeparatorFrom(QLocale().decimalPoint().toStdString());
}

} // namespace hayakuchi
