#pragma once

// The ways to the sound server the sound benchmarks compare, side by side under each arrangement:
// through SDL, as the drill played before it had the servers' own streams, and through the
// server's own stream (PipeWire's or PulseAudio's), as it plays now.

#include "audio/playback_device.h"
#include "audio/sdl_playback_device.h"
#include "audio/sound_output.h"
#include "tests/audio/sound_server.h"

#include <cstdlib>
#include <optional>

namespace hayakuchi::bench {

struct PlaybackWay {
    const char* name;
    const char* folder; // where its servers' logs go, beside the arrangement's name
    SoundOutput::DeviceOpener open;
};

inline constexpr PlaybackWay ThroughSdl = {"SDL", "sdl", openSdlPlaybackDevice};
// The drill's own choice: the stream of whichever server answers.
inline constexpr PlaybackWay ThroughOwnStream = {"the server's own stream", "stream",
                                                 openPlaybackDevice};

// One column of figures: an arrangement and a way to it.
struct PlaybackColumn {
    testsupport::SoundServerKind kind;
    const PlaybackWay* way;
    const char* heading;
};

inline constexpr PlaybackColumn PlaybackColumns[] = {
    {testsupport::SoundServerKind::PulseAudio, &ThroughSdl, "PA SDL"},
    {testsupport::SoundServerKind::PulseAudio, &ThroughOwnStream, "PA stream"},
    {testsupport::SoundServerKind::PipeWireWithPulse, &ThroughSdl, "PW+pulse SDL"},
    {testsupport::SoundServerKind::PipeWireWithPulse, &ThroughOwnStream, "PW+pulse stream"},
    {testsupport::SoundServerKind::PipeWireAlone, &ThroughSdl, "PW alone SDL"},
    {testsupport::SoundServerKind::PipeWireAlone, &ThroughOwnStream, "PW alone stream"},
};

// The rate a server of that arrangement runs at for figures, as desktops run it: PipeWire's graph
// at `pipeWireRate` (its own default, 48 kHz, unless a benchmark is asked for another), PulseAudio
// at its own default, the tests' rate.
inline int rateUnder(testsupport::SoundServerKind kind, int pipeWireRate) {
    return kind == testsupport::SoundServerKind::PulseAudio ? testsupport::TestRate : pipeWireRate;
}

// The rate a benchmark's --pipewire-rate names, or nothing where it names none PipeWire takes.
inline std::optional<int> pipeWireRateFrom(const char* text) {
    const int rate = std::atoi(text);
    return rate >= 8000 && rate <= 192000 ? std::optional(rate) : std::nullopt;
}

} // namespace hayakuchi::bench
