#include "core/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>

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

} // namespace hayakuchi
