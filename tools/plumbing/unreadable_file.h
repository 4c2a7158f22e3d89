#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace hayakuchi {

// Why a path names nothing the tools will read.
enum class FileTrouble { Missing, Folder, Fifo, Device, Socket, NoPermission, Other };

struct UnreadableFile {
    FileTrouble trouble = FileTrouble::Other;
    std::string reason; // "it is not there", "it is a FIFO (named pipe)", …, or the system's words
};

// Whether a path names a plain file this program may read, told from the file's status alone
// (symbolic links followed): a FIFO or a device is never opened, since opening or reading one
// may wait for ever or act on a device. Nothing for a readable plain file; the file may still
// change before it is opened, so a reader opens it as a plain file only (openRegularFile).
std::optional<UnreadableFile> unreadableFile(const std::filesystem::path& path);

} // namespace hayakuchi
