#pragma once

#include "audio/wave_recording.h"

#include <SDL_audio.h>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace hayakuchi {

// Turns a recording into the output device's rate, channel count and sample format a piece at a
// time, so that the beginning can be queued long before the whole recording is converted.
class DeviceFormatConversion {
public:
    DeviceFormatConversion(const WaveRecording& recording, const SDL_AudioSpec& device);
    ~DeviceFormatConversion();
    DeviceFormatConversion(const DeviceFormatConversion&) = delete;
    DeviceFormatConversion& operator=(const DeviceFormatConversion&) = delete;

    // False when SDL cannot convert between the two formats (e.g. an unusual channel count), or
    // when the recording claims a rate far outside any real one.
    bool possible() const { return stream_ != nullptr; }

    // The next part of the recording, about `seconds` of it, in the device's format; empty once
    // everything has been handed out. The span stays valid until the next call.
    std::span<const std::uint8_t> next(double seconds);

private:
    void putSilentTail();

    std::span<const std::uint8_t> source_;
    std::size_t sourceFrameBytes_;
    std::size_t sourceBytesPerSecond_;
    int sourceRate_;
    int deviceRate_;
    std::uint8_t sourceSilence_;
    SDL_AudioStream* stream_;
    bool flushed_ = false;
    std::vector<std::uint8_t> converted_;
};

} // namespace hayakuchi
