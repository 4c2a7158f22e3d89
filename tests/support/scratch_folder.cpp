/*
 * Makes a uniquely named temporary folder, writes test files into it and deletes it at the end.
 */
#include "tests/support/scratch_folder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace hayakuchi::testsupport {

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hayakuchi-test.XXXXXX");
    // mkdtemp fills in the X's in place, so pattern then holds the real name.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder from " + pattern);
    path_ = std::filesystem::canonical(pattern);
}

ScratchFolder::~ScratchFolder() {
    namespace fs = std::filesystem;
    // The error_code overloads keep the destructor from throwing.
    std::error_code ignored;
    // Entries cannot be deleted from a folder without write and search permission, so these come
    // back first.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string ScratchFolder::write(const std::string& name,
                                 std::span<const std::uint8_t> bytes) const {
    const auto where = file(name);
    std::ofstream out(where, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return where;
}

} // namespace hayakuchi::testsupport
