#pragma once

#include "tools/check/position_check.h"

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace hayakuchi {

// One line per problem, in order of position, the position first. A failing step is reported
// with the error box's text; a run of neighbouring positions with the same problem is folded
// into one line ("37–400: …").
std::vector<std::string> problemLines(std::span<const PositionCheck> checks);

// The closing line: what was checked and how many positions fail or lack their sound file, and
// whether the file itself has a problem (fileProblem, e.g. "the file is in UTF-8").
std::string summaryLine(std::span<const PositionCheck> checks, const std::filesystem::path& file,
                        int lineCount, char decimalSeparator, std::string_view fileProblem = {});

} // namespace hayakuchi
