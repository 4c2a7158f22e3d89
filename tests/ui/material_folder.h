#pragma once

#include "tests/support/scratch_folder.h"

#include <QDir>
#include <QString>
#include <string>
#include <vector>

namespace hayakuchi::testsupport {

// A temporary folder that is the current directory while it lives, holding the item-list file
// made from the given UTF-8 lines (encoded in code page 932, CR LF line ends); with no lines at
// all there is no item-list file.
class MaterialFolder {
public:
    explicit MaterialFolder(const std::vector<std::string>& lines = {});
    ~MaterialFolder();
    MaterialFolder(const MaterialFolder&) = delete;
    MaterialFolder& operator=(const MaterialFolder&) = delete;

    QString path() const { return QString::fromStdString(folder_.path().string()); }

private:
    ScratchFolder folder_;
    QString previous_ = QDir::currentPath();
};

} // namespace hayakuchi::testsupport
