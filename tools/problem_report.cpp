#include "tools/problem_report.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace hayakuchi {
namespace {

struct ProblemRun {
    int first;
    int last;
    int kind; // order of lines that start at the same position
    std::string text;
};

using ProblemOf = std::function<std::optional<std::string>(const PositionCheck&)>;

// The problems a step failure and a missing sound file make, in the order they are listed.
const ProblemOf ProblemKinds[] = {
    [](const PositionCheck& check) { return check.error; },
    [](const PositionCheck& check) -> std::optional<std::string> {
        if (!check.soundMissing())
            return std::nullopt;
        return "sound file missing: " + *check.soundPath;
    },
};

std::string positionRange(int first, int last) {
    if (first == last)
        return std::to_string(first);
    return std::to_string(first) + "–" + std::to_string(last);
}

std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

} // namespace

std::vector<std::string> problemLines(std::span<const PositionCheck> checks) {
    std::vector<ProblemRun> runs;
    for (int kind = 0; kind < static_cast<int>(std::size(ProblemKinds)); ++kind) {
        std::optional<std::size_t> open; // the run the previous position extended or started
        for (const PositionCheck& check : checks) {
            std::optional<std::string> problem = ProblemKinds[kind](check);
            if (!problem) {
                open.reset();
                continue;
            }
            if (open && runs[*open].text == *problem && runs[*open].last + 1 == check.position) {
                runs[*open].last = check.position;
                continue;
            }
            open = runs.size();
            runs.push_back({check.position, check.position, kind, std::move(*problem)});
        }
    }
    std::stable_sort(runs.begin(), runs.end(), [](const ProblemRun& a, const ProblemRun& b) {
        return a.first != b.first ? a.first < b.first : a.kind < b.kind;
    });

    std::vector<std::string> lines;
    lines.reserve(runs.size());
    for (const ProblemRun& run : runs)
        lines.push_back(positionRange(run.first, run.last) + ": " + run.text);
    return lines;
}

std::string summaryLine(std::span<const PositionCheck> checks, const std::filesystem::path& file,
                        int lineCount, char decimalSeparator, std::string_view fileProblem) {
    const auto failing = static_cast<std::size_t>(
        std::count_if(checks.begin(), checks.end(), [](const auto& c) { return c.error; }));
    const auto soundless = static_cast<std::size_t>(std::count_if(
        checks.begin(), checks.end(), [](const auto& c) { return c.soundMissing(); }));

    std::string line = "Checked " + counted(checks.size(), "position", "positions") + " of " +
                       file.string() + " (" + counted(lineCount, "line", "lines") +
                       " read, decimal separator \"" + decimalSeparator + "\"): ";
    if (failing == 0 && soundless == 0 && fileProblem.empty())
        return line + "no problems.";
    std::vector<std::string> parts;
    if (failing > 0)
        parts.push_back(counted(failing, "position fails", "positions fail"));
    if (soundless > 0)
        parts.push_back(
            counted(soundless, "position lacks its sound file", "positions lack their sound file"));
    if (!fileProblem.empty())
        parts.emplace_back(fileProblem);
    for (std::size_t k = 0; k < parts.size(); ++k)
        line += (k == 0 ? "" : ", ") + parts[k];
    return line + ".";
}

} // namespace hayakuchi
