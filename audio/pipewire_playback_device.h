#pragma once

#include "audio/playback_device.h"

#include <memory>

namespace hayakuchi {

// A playback stream on PipeWire, through PipeWire's own API; empty where no PipeWire answers.
std::unique_ptr<PlaybackDevice> openPipeWirePlaybackDevice();

} // namespace hayakuchi
