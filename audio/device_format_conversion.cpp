#include "audio/device_format_conversion.h"

#include <algorithm>
#include <climits>

namespace hayakuchi {

namespace {

// SDL 2.26 sizes its resampler's history as 512 × the source rate in an int: a header claiming
// 14.5 MHz made that negative (a few MHz less would wrap to a buffer too small), and its float
// rounding overflowed it at 4194303 Hz already, just below the int limit. Half of that is safe.
constexpr int HighestRate = INT_MAX / 1024;
// The same history is 512 frames of the recording, let out in one go: a 52-byte file claiming
// 1 Hz held the sound output for seconds converting 200 MB of silence, and every newer request
// waited. No real recording comes near either limit (telephone sound is 8 kHz).
constexpr int LowestRate = 1000;

SDL_AudioStream* newStream(const SDL_AudioSpec& source, const SDL_AudioSpec& device) {
    if (source.freq < LowestRate || source.freq > HighestRate || device.freq > HighestRate) {
        return nullptr;
    }
    return SDL_NewAudioStream(source.format, source.channels, source.freq, device.format,
                              device.channels, device.freq);
}

} // namespace

DeviceFormatConversion::DeviceFormatConversion(const WaveRecording& recording,
                                               const SDL_AudioSpec& device)
    : source_(recording.samples()),
      sourceFrameBytes_(recording.format().channels * SDL_AUDIO_BITSIZE(recording.format().format) /
                        8),
      sourceBytesPerSecond_(sourceFrameBytes_ * static_cast<unsigned>(recording.format().freq)),
      sourceRate_(recording.format().freq), deviceRate_(device.freq),
      sourceSilence_(recording.format().format == AUDIO_U8 ? 0x80 : 0),
      stream_(newStream(recording.format(), device)) {
    // The stream takes whole sample frames only; a ragged tail is not worth a refusal.
    if (sourceFrameBytes_ == 0) {
        source_ = {};
    } else {
        source_ = source_.first(source_.size() - source_.size() % sourceFrameBytes_);
    }
}

DeviceFormatConversion::~DeviceFormatConversion() {
    if (stream_ != nullptr) {
        SDL_FreeAudioStream(stream_);
    }
}

// SDL 2.26's stream keeps back 512 frames or more for its resampler, and its flush drops them when
// its staging buffer happens to be empty: up to 64 ms of an 8 kHz recording went missing at the
// end. Silence after the recording pushes the real end out.
void DeviceFormatConversion::putSilentTail() {
    if (sourceRate_ == deviceRate_) {
        return;
    }
    const int ratio = (sourceRate_ + deviceRate_ - 1) / deviceRate_;
    const std::vector<std::uint8_t> tail(1024 * static_cast<std::size_t>(ratio) * sourceFrameBytes_,
                                         sourceSilence_);
    SDL_AudioStreamPut(stream_, tail.data(), static_cast<int>(tail.size()));
}

std::span<const std::uint8_t> DeviceFormatConversion::next(double seconds) {
    converted_.clear();
    if (stream_ == nullptr) {
        return {};
    }
    while (SDL_AudioStreamAvailable(stream_) == 0 && !flushed_) {
        if (source_.empty()) {
            putSilentTail();
            SDL_AudioStreamFlush(stream_);
            flushed_ = true;
            break;
        }
        const auto frames = std::max<std::size_t>(
            1, static_cast<std::size_t>(seconds * sourceBytesPerSecond_) / sourceFrameBytes_);
        const auto piece = source_.first(std::min(source_.size(), frames * sourceFrameBytes_));
        if (SDL_AudioStreamPut(stream_, piece.data(), static_cast<int>(piece.size())) != 0) {
            source_ = {};
            SDL_AudioStreamClear(stream_);
            flushed_ = true;
            return {};
        }
        source_ = source_.subspan(piece.size());
    }
    const int available = SDL_AudioStreamAvailable(stream_);
    if (available > 0) {
        converted_.resize(static_cast<std::size_t>(available));
        const int got = SDL_AudioStreamGet(stream_, converted_.data(), available);
        converted_.resize(static_cast<std::size_t>(std::max(got, 0)));
    }
    return converted_;
}

} // namespace hayakuchi
