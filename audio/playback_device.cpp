#include "audio/playback_device.h"

#include "audio/pipewire_playback_device.h"
#include "audio/pulse_playback_device.h"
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
    // Each server's own stream is filled as the server asks, at a latency the stream requests,
    // and a new sound starts at once: SDL 2.26's PipeWire driver hands over one whole buffer of
    // its own each cycle, its PulseAudio driver waits until a whole buffer fits, and through
    // PipeWire's PulseAudio service a request waits out its larger buffers. PipeWire is asked
    // first, since where it runs its PulseAudio service answers too. A user who names an SDL
    // driver gets that server, and SDL's own driver for any other.
    const char* named = std::getenv("SDL_AUDIODRIVER");
    const auto wants = [named](std::string_view driver) {
        return named == nullptr || *named == '\0' || named == driver;
    };
    if (wants("pipewire")) {
        if (auto device = openPipeWirePlaybackDevice()) {
            return device;
        }
    }
    if (wants("pulseaudio")) {
        if (auto device = openPulsePlaybackDevice()) {
            return device;
        }
    }
    return openSdlPlaybackDevice();
}

} // namespace hayakuchi
