#pragma once

#include <QString>
#include <string_view>

namespace hayakuchi {

// The core's texts are UTF-8 in a std::string or std::string_view, not terminated.
inline QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace hayakuchi
