#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace hayakuchi {

// How much of a sheet's cell a message quotes: enough to find the cell again.
inline constexpr std::size_t ExcerptCharacters = 40;
// How much of a file name or path from outside a message shows.
inline constexpr std::size_t ShownNameCharacters = 120;
// How much of another program's one-line complaint (which may name a path) a message shows.
inline constexpr std::size_t ShownComplaintCharacters = 300;

// Text that came from outside (a sheet's cell, a file name, another program's complaint) as a
// message on a terminal may show it: control characters escaped (\0, \t, \n, \r, \x1b, \u009b,
// and the bidirectional and line-separator controls as \u202e), each byte that is not UTF-8 as
// \xNN, and what lies beyond the first mostCharacters characters left out, with "…" in its place.
// A backslash stays as it is. The result holds no byte below 0x20 and no 0x7F.
std::string shownText(std::string_view text,
                      std::size_t mostCharacters = std::numeric_limits<std::size_t>::max());

// A cell quoted in a problem: shownText cut to ExcerptCharacters, between “ and ”.
std::string quotedExcerpt(std::string_view cell);

// A file name or path from outside: shownText cut to ShownNameCharacters.
std::string shownName(std::string_view name);

} // namespace hayakuchi
