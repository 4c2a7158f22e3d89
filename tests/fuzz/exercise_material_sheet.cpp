#include "tests/fuzz/exercise_material_sheet.h"

#include "core/item_table.h"
#include "core/utf8_text.h"
#include "tools/make_material/material_sheet.h"
#include "tools/make_material/sheet_limits.h"
#include "tools/make_material/sheet_text.h"

#include <algorithm>
#include <string_view>

namespace hayakuchi {
namespace {

void require(bool rule) {
    if (!rule)
        __builtin_trap();
}

std::size_t characterCount(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void readWithLimit(std::string_view bytes, int maxRows) {
    const MaterialSheet sheet = readMaterialSheet(bytes, maxRows);
    require(sheet.separator == ',' || sheet.separator == '\t');
    require(static_cast<int>(sheet.rows.size()) <= maxRows);
    int lastLine = 1;
    for (const SheetRow& row : sheet.rows) {
        require(row.line > lastLine); // in order, below the first line
        lastLine = row.line;
        for (const std::string& field : row.fields) {
            require(isValidUtf8(field));
            require(characterCount(field) <= LongestFieldCharacters);
        }
    }
    // A sheet has at most as many lines and cells as it has bytes, and one more.
    const auto most = static_cast<int>(bytes.size()) + 1;
    for (const SheetProblem& problem : sheet.problems) {
        require(problem.line >= 1 && problem.line <= most);
        require(problem.column >= 0 && problem.column <= MostFieldsInALine + 1);
        require(!problem.reason.empty());
        // What the sheet holds is shown in short excerpts, and never as control characters.
        require(problem.reason.size() <= 512);
        require(std::none_of(problem.reason.begin(), problem.reason.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        }));
    }
    // At most: the first line's problem for each of its fields, a missing column or three and
    // the decoding problem; one for each row's splitting and one for its extra fields; and the
    // row past the last.
    const auto mostProblems =
        static_cast<std::size_t>(MostFieldsInALine + 5 + 2 * (maxRows + 1) + 1);
    require(sheet.problems.size() <= mostProblems);
}

} // namespace

void exerciseMaterialSheet(std::span<const std::uint8_t> data) {
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    const SheetText text = decodeSheet(bytes);
    require(isValidUtf8(text.utf8));
    std::size_t lastOffset = 0;
    for (const UndecodableByte& undecodable : text.undecodable) {
        require(undecodable.byteOffset < bytes.size());
        require(undecodable.textOffset < text.utf8.size());
        require(undecodable.textOffset >= lastOffset);
        lastOffset = undecodable.textOffset;
    }
    readWithLimit(bytes, ItemCount);
    readWithLimit(bytes, 2);
}

} // namespace hayakuchi
