#pragma once

// The ways to the sound server the sound benchmarks compare, side by side under each arrangement:
// through SDL, as the drill played before it had PipeWire's own stream, and through PipeWire's
// own stream, as it plays wherever PipeWire runs now.

#include "audio/playback_device.h"
#include "audio/sdl_playback_device.h"
#include "audio/sound_output.h"
#include "tests/audio/sound_server.h"

namespace hayakuchi::bench {

struct PlaybackWay {
    const char* name;
    const char* folder; // where its servers' logs go, beside the arrangement's name
    SoundOutput::DeviceOpener open;
};

inline constexpr PlaybackWay ThroughSdl = {"SDL", "sdl", openSdlPlaybackDevice};
// The drill's own choice, which under PipeWire is PipeWire's own stream.
inline constexpr PlaybackWay ThroughPipeWire = {"PipeWire stream", "stream", openPlaybackDevice};

// One column of figures: an arrangement and a way to it. PipeWire's own stream reaches PipeWire
// only; under PulseAudio SDL alone plays.
struct PlaybackColumn {
    testsupport::SoundServerKind kind;
    const PlaybackWay* way;
    const char* heading;
};

inline constexpr PlaybackColumn PlaybackColumns[] = {
    {testsupport::SoundServerKind::PulseAudio, &ThroughSdl, "PulseAudio"},
    {testsupport::SoundServerKind::PipeWireWithPulse, &ThroughSdl, "PW+pulse SDL"},
    {testsupport::SoundServerKind::PipeWireWithPulse, &ThroughPipeWire, "PW+pulse stream"},
    {testsupport::SoundServerKind::PipeWireAlone, &ThroughSdl, "PW alone SDL"},
    {testsupport::SoundServerKind::PipeWireAlone, &ThroughPipeWire, "PW alone stream"},
};

} // namespace hayakuchi::bench
