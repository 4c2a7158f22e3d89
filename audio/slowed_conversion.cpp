#include "audio/slowed_conversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sonic.h>

namespace hayakuchi {

namespace {

bool stretchable(const SDL_AudioSpec& device, double speed) {
    return (device.format == AUDIO_F32SYS || device.format == AUDIO_S16SYS) &&
           device.channels > 0 && device.freq > 0 && speed >= 0.25 && speed <= 4.0;
}

} // namespace

void SlowedConversion::SonicFree::operator()(sonicStreamStruct* stream) const {
    sonicDestroyStream(stream);
}

SlowedConversion::SlowedConversion(const WaveRecording& recording, const SDL_AudioSpec& device,
                                   double speed)
    : conversion_(recording, device), speed_(speed), floatSamples_(device.format == AUDIO_F32SYS),
      frameBytes_(device.channels * SDL_AUDIO_BITSIZE(device.format) / 8) {
    if (speed_ != 1.0 && conversion_.possible() && stretchable(device, speed_)) {
        stretcher_.reset(sonicCreateStream(device.freq, device.channels));
        if (stretcher_) {
            sonicSetSpeed(stretcher_.get(), static_cast<float>(speed_));
        }
    }
}

SlowedConversion::~SlowedConversion() = default;

bool SlowedConversion::possible() const {
    return conversion_.possible() && (speed_ == 1.0 || stretcher_ != nullptr);
}

bool SlowedConversion::takeStretched() {
    const int frames = sonicSamplesAvailable(stretcher_.get());
    if (frames <= 0) {
        return false;
    }
    stretched_.resize(static_cast<std::size_t>(frames) * frameBytes_);
    const int got =
        floatSamples_
            ? sonicReadFloatFromStream(stretcher_.get(),
                                       reinterpret_cast<float*>(stretched_.data()), frames)
            : sonicReadShortFromStream(stretcher_.get(),
                                       reinterpret_cast<short*>(stretched_.data()), frames);
    stretched_.resize(static_cast<std::size_t>(std::max(got, 0)) * frameBytes_);
    return !stretched_.empty();
}

std::span<const std::uint8_t> SlowedConversion::next(double seconds) {
    if (speed_ == 1.0) {
        return conversion_.next(seconds);
    }
    stretched_.clear();
    if (!possible()) {
        return {};
    }
    // The stretcher holds back about two pitch periods (some 30 ms) until it has more; what
    // goes in plays 1/speed as long.
    while (!takeStretched() && !flushed_) {
        const auto piece = conversion_.next(seconds * speed_);
        if (piece.empty()) {
            sonicFlushStream(stretcher_.get());
            flushed_ = true;
            continue;
        }
        const int frames = static_cast<int>(piece.size() / frameBytes_);
        int written = 0;
        if (floatSamples_) {
            // Sonic turns floats into 16-bit samples without clipping: a float recording louder
            // than full scale would wrap round into a crackle.
            clipped_.resize(piece.size() / sizeof(float));
            std::memcpy(clipped_.data(), piece.data(), clipped_.size() * sizeof(float));
            for (float& sample : clipped_) {
                sample = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
            }
            written = sonicWriteFloatToStream(stretcher_.get(), clipped_.data(), frames);
        } else {
            // Sonic copies what it is given but takes no pointer to const.
            written = sonicWriteShortToStream(
                stretcher_.get(), reinterpret_cast<short*>(const_cast<std::uint8_t*>(piece.data())),
                frames);
        }
        if (written == 0) {
            // Out of memory inside the stretcher: what it holds is all that plays.
            sonicFlushStream(stretcher_.get());
            flushed_ = true;
        }
    }
    return stretched_;
}

} // namespace hayakuchi
