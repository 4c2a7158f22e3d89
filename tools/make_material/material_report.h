#pragma once

#include "tools/make_material/material_maker.h"

#include <span>
#include <string>
#include <vector>

namespace hayakuchi {

// A problem as the teacher reads it: "sheet.csv, line 4, column 2 (answer): reason".
std::string problemLine(const std::string& sheetName, const SheetProblem& problem);

// The items as a table with a heading: line, answer, reading, morae, spoken seconds, the
// background's level, rate, level; columns aligned for a terminal (kana and kanji take two
// cells).
std::vector<std::string> itemTableLines(std::span<const MadeItem> items);

// How many items fell on each level 1..5, one line each.
std::vector<std::string> levelSpreadLines(std::span<const MadeItem> items);

} // namespace hayakuchi
