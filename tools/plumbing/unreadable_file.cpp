#include "tools/plumbing/unreadable_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hayakuchi {

std::optional<UnreadableFile> unreadableFile(const std::filesystem::path& path) {
    const auto systemSays = [](int error) -> UnreadableFile {
        if (error == ENOENT)
            return {FileTrouble::Missing, "it is not there"};
        if (error == EACCES)
            return {FileTrouble::NoPermission, "no permission to reach it"};
        return {FileTrouble::Other, std::strerror(error)};
    };
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return systemSays(errno);
    if (S_ISDIR(status.st_mode))
        return UnreadableFile{FileTrouble::Folder, "it is a folder"};
    if (S_ISFIFO(status.st_mode))
        return UnreadableFile{FileTrouble::Fifo, "it is a FIFO (named pipe), not a file"};
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return UnreadableFile{FileTrouble::Device, "it is a device, not a file"};
    if (S_ISSOCK(status.st_mode))
        return UnreadableFile{FileTrouble::Socket, "it is a socket, not a file"};
    if (!S_ISREG(status.st_mode))
        return UnreadableFile{FileTrouble::Other, "it is not a plain file"};
    // As this process would open it, by its effective user and groups.
    if (::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0) {
        const int error = errno;
        if (error == EACCES)
            return UnreadableFile{FileTrouble::NoPermission, "no permission to read it"};
        return systemSays(error);
    }
    return std::nullopt;
}

} // namespace hayakuchi
