#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hayakuchi {

// True when an item-list file's bytes read as UTF-8 Japanese rather than as code page 932: they are
// well-formed UTF-8 with a byte-order mark, or with characters beyond ASCII of which at least
// half are Japanese (kana, kanji, Japanese punctuation, full-width forms). Code page 932 text
// is seldom well-formed UTF-8, and when it is by accident (half-width katakana pairs such as
// ﾂｱ make "±") it reads as Latin or other scripts, not as Japanese. A cut-off character at
// the very end is allowed, as only the start of a file may be given.
bool looksLikeUtf8(std::string_view bytes);

// The problem to report for an item-list file saved in UTF-8: what the drill would show instead,
// the iconv command that converts the file, and the material maker; nothing when the file's
// bytes do not look like UTF-8.
std::optional<std::string> utf8ItemListFileProblem(std::string_view bytes,
                                                   const std::filesystem::path& file);

} // namespace hayakuchi
