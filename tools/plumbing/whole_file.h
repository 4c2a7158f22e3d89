#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace hayakuchi {

// A whole plain file's bytes; throws std::runtime_error naming the file and the reason (a
// folder, a FIFO, a device, no permission); a FIFO or a device is refused without being opened.
std::string readWholeFile(const std::filesystem::path& file);

// The first mostBytes bytes of a plain file, or all of it when it is shorter; nothing more is
// read. Throws as readWholeFile does.
std::string readFileStart(const std::filesystem::path& file, std::size_t mostBytes);

// Writes a whole file, replacing what it held; throws std::runtime_error when it cannot.
void writeWholeFile(const std::filesystem::path& file, std::string_view bytes);

} // namespace hayakuchi
