#pragma once

#include "core/file_descriptor.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace hayakuchi {

struct RegularFile {
    FileDescriptor fd;
    std::int64_t size = 0;
};

// Opens a file for reading, close-on-exec, only when it is a regular file; raises
// std::system_error otherwise: the open's own error, EISDIR for a directory, EINVAL for anything
// else that is not a plain file. Material comes only from plain files: a FIFO, socket or device
// may never end or never answer, and the open itself does not block on a FIFO without a writer.
RegularFile openRegularFile(const std::filesystem::path& path);

// The first mostBytes bytes of the opened file, or all of it when it is shorter; nothing more is
// read. Raises std::system_error with the read's error.
std::string readStart(const RegularFile& file, std::size_t mostBytes);

} // namespace hayakuchi
