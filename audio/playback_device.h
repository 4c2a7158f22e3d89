#pragma once

#include <SDL_audio.h>
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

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
    bool running();
    // Call while no recording is being queued, at least every half second: where the driver
    // shows a lost server only as a queue that no longer moves, it keeps silence queued.
    void keepPulling();
    // Bytes the device has taken from its queue so far. A sound of which a device that was then
    // lost took nothing has not been heard.
    std::uint64_t pulledBytes() const;
    const SDL_AudioSpec& format() const { return format_; }

    // Drops whatever is still queued, so the sound playing stops within one device buffer.
    void clear();
    void queue(std::span<const std::uint8_t> samples);
    // How long what is queued will play.
    double queuedSeconds() const;

private:
    using Clock = std::chrono::steady_clock;

    // Starts watching for pulls afresh: from now on something is queued.
    void watchFromNow();

    bool subsystem_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec format_{};
    std::uint64_t queuedBytes_ = 0;
    std::uint64_t droppedBytes_ = 0;
    // SDL's PipeWire driver does not tell when the server goes away (SDL 2.26): its stream is
    // then just no longer pulled. With that driver, something is always queued (silence while
    // idle), and a queue that has not moved for a while means the server is gone.
    bool watchPulls_ = false;
    std::vector<std::uint8_t> silence_;
    std::uint64_t lastPulled_ = 0;
    Clock::time_point stillSince_;
};

} // namespace hayakuchi
