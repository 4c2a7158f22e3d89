#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace hayakuchi {

// A whole plain file's bytes; throws std::runtime_error naming the file and the reason (a
// folder, a FIFO or a device is refused without waiting on it).
std::string readWholeFile(const std::filesystem::path& file);

// Writes a whole file, replacing what it held; throws std::runtime_error when it cannot.
void writeWholeFile(const std::filesystem::path& file, std::string_view bytes);

} // namespace hayakuchi
