#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hayakuchi {

// The problem to report for an item-list file saved in UTF-8: what the drill would show instead,
// the iconv command that converts the file, and the material maker; nothing when the file's
// bytes do not look like UTF-8 (looksLikeUtf8).
std::optional<std::string> utf8ItemListFileProblem(std::string_view bytes,
                                                   const std::filesystem::path& file);

} // namespace hayakuchi
