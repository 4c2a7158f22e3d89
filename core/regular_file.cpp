#include "core/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace hayakuchi {

RegularFile openRegularFile(const std::filesystem::path& path) {
    const auto fail = [&](int error) {
        return std::system_error(error, std::generic_category(), path.string());
    };
    RegularFile file{FileDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))};
    if (!file.fd.isOpen())
        throw fail(errno);
    struct stat status {};
    if (::fstat(file.fd.get(), &status) != 0)
        throw fail(errno);
    if (S_ISDIR(status.st_mode))
        throw fail(EISDIR);
    if (!S_ISREG(status.st_mode))
        throw fail(EINVAL);
    file.size = status.st_size;
    return file;
}

std::string readStart(const RegularFile& file, std::size_t mostBytes) {
    std::string content;
    content.reserve(
        std::min(static_cast<std::size_t>(std::max<std::int64_t>(file.size, 0)), mostBytes));
    char buffer[64 * 1024];
    while (content.size() < mostBytes) {
        const ssize_t got =
            ::read(file.fd.get(), buffer, std::min(sizeof buffer, mostBytes - content.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw std::system_error(errno, std::generic_category(), "read");
        if (got == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    return content;
}

} // namespace hayakuchi
