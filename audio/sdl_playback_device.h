#pragma once

#include "audio/playback_device.h"

#include <memory>

namespace hayakuchi {

// The default device of SDL's audio subsystem, started afresh for it.
std::unique_ptr<PlaybackDevice> openSdlPlaybackDevice();

} // namespace hayakuchi
