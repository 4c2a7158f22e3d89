#include "core/error_box_text.h"

namespace hayakuchi {

std::string errorBoxText(std::string_view message) {
    std::string text(message);
    if (message.empty())
        return text;
    // Step back over UTF-8 continuation bytes to the last character's first byte.
    std::size_t last = message.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(message[last]) & 0xC0) == 0x80)
        --last;
    if (static_cast<unsigned char>(message[last]) > 0x2E)
        text += '.';
    return text;
}

} // namespace hayakuchi
