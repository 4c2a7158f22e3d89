#include "tools/material/whole_file.h"

#include "core/regular_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace hayakuchi {
namespace {

[[noreturn]] void cannotRead(const std::filesystem::path& file, int error) {
    const std::string reason = error == EISDIR   ? "it is a folder"
                               : error == EINVAL ? "it is not a plain file"
                                                 : std::strerror(error);
    throw std::runtime_error("cannot read " + file.string() + ": " + reason);
}

} // namespace

std::string readWholeFile(const std::filesystem::path& file) {
    // A plain file only: a FIFO or a device may never end, and opening it does not block here.
    RegularFile opened;
    try {
        opened = openRegularFile(file);
    } catch (const std::system_error& failure) {
        cannotRead(file, failure.code().value());
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(opened.size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(opened.fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            cannotRead(file, errno);
        if (got == 0)
            return content;
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

void writeWholeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace hayakuchi
