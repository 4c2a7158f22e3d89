// hayakuchi-check: reports, per position, what the drill would show for the material in a
// folder, so that bad cells and missing recordings are found before a class.

#include "core/drill_error.h"
#include "core/error_box_text.h"
#include "core/item_table.h"
#include "core/version.h"
#include "tools/check/check_options.h"
#include "tools/check/item_list_file_encoding.h"
#include "tools/check/json_lines.h"
#include "tools/check/position_check.h"
#include "tools/check/problem_report.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <exception>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

using namespace hayakuchi;

namespace {

constexpr int ExitClean = 0;
constexpr int ExitProblems = 1;
constexpr int ExitCannotCheck = 2;

void write(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

// The folder as the drill would see it once started there, so that the open-failure text names
// the same full path.
std::filesystem::path resolvedFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(folder, error);
    if (error)
        return std::filesystem::absolute(folder, error);
    return resolved;
}

// The item-list file's first bytes, enough to tell UTF-8 from code page 932, checked for UTF-8.
std::optional<std::string> utf8ProblemOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string start(64 * 1024, '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<std::size_t>(in.gcount()));
    return utf8ItemListFileProblem(start, file);
}

int runCheck(const CheckOptions& options, char decimalSeparator) {
    const std::filesystem::path folder = resolvedFolder(options.folder);
    const std::filesystem::path file = folder / ItemListFileName;
    ItemTable table;
    try {
        table = ItemTable::load(file);
    } catch (const DrillError& failure) {
        write(stderr, errorBoxText(failure.what()) + "\n");
        return ExitCannotCheck;
    }

    const std::optional<std::string> encodingProblem = utf8ProblemOf(file);
    const std::vector<PositionCheck> checks = checkAllPositions(table, folder, decimalSeparator);
    if (options.dump) {
        if (encodingProblem)
            write(stderr, file.string() + ": " + *encodingProblem + "\n");
        for (const PositionCheck& check : checks)
            write(stdout, jsonLine(check) + "\n");
    } else {
        if (encodingProblem)
            write(stdout, file.filename().string() + ": " + *encodingProblem + "\n");
        for (const std::string& line : problemLines(checks))
            write(stdout, line + "\n");
        write(stdout, summaryLine(checks, file, table.lineCount(), decimalSeparator,
                                  encodingProblem ? "the file is in UTF-8" : "") +
                          "\n");
    }
    const bool problems = std::any_of(checks.begin(), checks.end(),
                                      [](const PositionCheck& c) { return c.hasProblem(); });
    return problems || encodingProblem ? ExitProblems : ExitClean;
}

} // namespace

int main(int argc, char** argv) {
    // System messages (the open failure's) in the user's language, as the drill shows them;
    // numbers in the "C" locale, which the core formats in.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    const char userSeparator = userDecimalSeparator();
    try {
        const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
        const CheckOptions options = parseCheckOptions(arguments);
        if (options.help) {
            write(stdout, checkUsage());
            return ExitClean;
        }
        if (options.version) {
            write(stdout, "hayakuchi-check " + std::string(ProgramVersion) + "\n");
            return ExitClean;
        }
        const int status = runCheck(options, options.decimalSeparator.value_or(userSeparator));
        if (std::fflush(stdout) != 0) {
            std::perror("hayakuchi-check: cannot write the report");
            return ExitCannotCheck;
        }
        return status;
    } catch (const UsageError& error) {
        write(stderr, std::string("hayakuchi-check: ") + error.what() +
                          "\nTry \"hayakuchi-check --help\".\n");
        return ExitCannotCheck;
    } catch (const std::exception& error) {
        write(stderr, std::string("hayakuchi-check: ") + error.what() + "\n");
        return ExitCannotCheck;
    }
}
