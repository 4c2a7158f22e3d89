#pragma once

#include <cstddef>

namespace hayakuchi {

// How much of a sheet is read at most. A sheet of 400 rows of a recording's name, a number and
// a sentence or two is some tens of KiB, in UTF-16 too; a larger file is not a sheet of this
// kind, and is refused where it passes the limit without the rest being read.
inline constexpr std::size_t LargestSheetBytes = 1024 * 1024;
inline constexpr const char* LargestSheetName = "1 MiB";

// The most characters one field may hold. A sentence a teacher records for the drill is a few
// dozen characters; MeCab, which reads the text column, takes time that grows with the square of
// an unbroken run of letters (100,000 of them took 7 s), and is never given a longer field.
inline constexpr std::size_t LongestFieldCharacters = 500;

// The most fields one line may hold. A sheet names six columns at most; this leaves room for
// the empty fields a spreadsheet writes for columns once used, and keeps the problems one first
// line can give to a screenful.
inline constexpr int MostFieldsInALine = 64;

} // namespace hayakuchi
