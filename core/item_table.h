#pragma once

#include "core/material_layout.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hayakuchi {

// Positions 1..ItemCount reach rows 0..ItemCount-1; later lines of the file play no part.
inline constexpr int ItemCount = 400;
inline constexpr int ColumnCount = 6;

// What a row's cells hold, by column. The drill reads the stem (its recording is
// recordingPath(stem)), the answer, the level and the speech rate; the id and the description
// are only shown in the grid.
enum class ItemCell { Id, Stem, Description, Answer, Level, Rate };

// The item list as read from its file: six cells of raw code page 932 bytes per row, row r
// holding the file's line r + 1. Cells the file did not fill read as empty.
class ItemTable {
public:
    using Row = std::array<std::string, ColumnCount>;

    // Never fails: any cell outside the filled part reads as the empty text.
    std::string_view cell(int column, int row) const;
    std::string_view cell(ItemCell column, int row) const {
        return cell(static_cast<int>(column), row);
    }

    // Number of the file's lines that were read into rows (at most ItemCount).
    int lineCount() const { return static_cast<int>(rows_.size()); }

    // Splits content held in memory by the item-file rules.
    static ItemTable fromContent(std::string_view content);

    // Reads an item-list file; raises DrillError with the open-failure text when it cannot be
    // opened or read. Only the part up to the ItemCount-th line is read. Each piece read is also
    // shown to seeBytes, when given, so that a caller can look at the bytes in the same read.
    static ItemTable load(const std::filesystem::path& file,
                          const std::function<void(std::string_view)>& seeBytes = {});

    // Reads the item-list file (ItemListFileName) from the current directory.
    static ItemTable loadFromCurrentDirectory();

private:
    friend class ItemListReader;
    std::vector<Row> rows_;
};

// Feeds the item-list file's bytes in chunks of any size and fills an ItemTable exactly as if the
// whole content were split at once; it stops wanting input after the ItemCount-th line.
class ItemListReader {
public:
    void feed(std::string_view chunk);
    bool wantsMore() const { return !finished_; }
    ItemTable finish();

private:
    void endLine();

    ItemTable table_;
    std::string line_;
    bool lastWasCR_ = false;
    bool finished_ = false;
};

// Splits one line into at most ColumnCount fields by the item-file rules (blanks and commas
// separate, double quotes quote, an empty field is stored as a single space).
ItemTable::Row splitItemLine(std::string_view line);

} // namespace hayakuchi
