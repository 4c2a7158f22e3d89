#pragma once

#include <stdexcept>
#include <string>

namespace hayakuchi {

// The drill's one failure type. The text is UTF-8, exactly as the error box shows it before
// the closing full stop is added (see errorBoxText).
class DrillError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace hayakuchi
