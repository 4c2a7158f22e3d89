#include "audio/playback_device.h"

#include "audio/pipewire_playback_device.h"
#include "audio/sdl_playback_device.h"

#include <cstdlib>
#include <string_view>

namespace hayakuchi {

double playingSeconds(std::uint64_t bytes, const SDL_AudioSpec& format) {
    const auto frameBytes = format.channels * SDL_AUDIO_BITSIZE(format.format) / 8;
    if (frameBytes == 0 || format.freq <= 0) {
        return 0;
    }
    return static_cast<double>(bytes) / frameBytes / format.freq;
}

std::unique_ptr<PlaybackDevice> openPlaybackDevice() {
    // PipeWire's own stream is filled exactly as each cycle of its graph asks, at a latency the
    // stream requests; SDL 2.26's PipeWire driver hands over one whole buffer of its own each
    // cycle, and through PipeWire's PulseAudio service a request waits out its larger buffers.
    // A user who names an SDL driver other than PipeWire's gets that one.
    const char* named = std::getenv("SDL_AUDIODRIVER");
    if (named == nullptr || *named == '\0' || std::string_view(named) == "pipewire") {
        if (auto device = openPipeWirePlaybackDevice()) {
            return device;
        }
    }
    return openSdlPlaybackDevice();
}

} // namespace hayakuchi
