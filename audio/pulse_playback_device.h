#pragma once

#include "audio/playback_device.h"

#include <memory>

namespace hayakuchi {

// A playback stream on PulseAudio, through its own client library; empty where no PulseAudio
// answers.
std::unique_ptr<PlaybackDevice> openPulsePlaybackDevice();

} // namespace hayakuchi
