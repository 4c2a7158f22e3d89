#include "tests/ui/material_folder.h"

#include "core/cp932.h"
#include "core/item_table.h"

#include <fstream>
#include <stdexcept>

namespace hayakuchi::testsupport {

MaterialFolder::MaterialFolder(const std::vector<std::string>& lines) {
    if (!folder_.isValid())
        throw std::runtime_error("cannot make a temporary folder");
    if (!lines.empty()) {
        std::ofstream file(
            QDir(folder_.path())
                .filePath(QString::fromUtf8(ItemListFileName.data(), ItemListFileName.size()))
                .toStdString(),
            std::ios::binary);
        for (const std::string& line : lines)
            file << encodeCp932(line) << "\r\n";
    }
    QDir::setCurrent(folder_.path());
}

MaterialFolder::~MaterialFolder() {
    QDir::setCurrent(previous_);
}

} // namespace hayakuchi::testsupport
