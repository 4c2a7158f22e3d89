#pragma once

#include <SDL_audio.h>
#include <cstdint>
#include <span>

namespace hayakuchi {

// SDL's audio subsystem with the default output device open and running. While nothing is queued
// the device plays silence, so the sound server keeps pulling and a new sound starts within a
// few milliseconds. Only one may exist at a time; all calls from one thread.
class PlaybackDevice {
public:
    // Starts the audio subsystem afresh (so a sound server that appeared since is found) and
    // opens the default device; open() tells whether that worked.
    PlaybackDevice();
    ~PlaybackDevice();
    PlaybackDevice(const PlaybackDevice&) = delete;
    PlaybackDevice& operator=(const PlaybackDevice&) = delete;

    bool open() const { return device_ != 0; }
    // False once the sound server or device has gone away.
    bool running() const;
    const SDL_AudioSpec& format() const { return format_; }

    // Drops whatever is still queued, so the sound playing stops within one device buffer.
    void clear();
    void queue(std::span<const std::uint8_t> samples);
    // How long what is queued will play.
    double queuedSeconds() const;

private:
    bool subsystem_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec format_{};
};

} // namespace hayakuchi
