/*
 * The constructor writes the lines as code page 932 bytes, then enters the folder; the destructor
 * returns to the directory noted before either step.
 */
#include "tests/ui/material_folder.h"

#include "core/cp932.h"
#include "core/item_table.h"

#include <fstream>

namespace hayakuchi::testsupport {

MaterialFolder::MaterialFolder(const std::vector<std::string>& lines) {
    if (!lines.empty()) {
        std::ofstream file(folder_.path() / ItemListFileName, std::ios::binary);
        for (const std::string& line : lines)
            file << encodeCp932(line) << "\r\n";
    }
    QDir::setCurrent(path());
}

MaterialFolder::~MaterialFolder() {
    QDir::setCurrent(previous_);
}

} // namespace hayakuchi::testsupport
