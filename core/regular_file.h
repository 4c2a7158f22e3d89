#pragma once

#include "core/file_descriptor.h"

#include <cstdint>
#include <filesystem>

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

} // namespace hayakuchi
