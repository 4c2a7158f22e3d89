#pragma once

#include "audio/device_format_conversion.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct sonicStreamStruct;

namespace hayakuchi {

// A recording in the output device's format at a speed of its own, its pitch kept: 0.75 plays
// it in 1/0.75 of its time at the same pitch. Speech is stretched with Sonic, a piece at a time
// as DeviceFormatConversion converts it, so the first piece is ready as quickly as at full
// speed. At speed 1 the pieces pass through untouched.
class SlowedConversion {
public:
    SlowedConversion(const WaveRecording& recording, const SDL_AudioSpec& device, double speed);
    ~SlowedConversion();
    SlowedConversion(const SlowedConversion&) = delete;
    SlowedConversion& operator=(const SlowedConversion&) = delete;

    // As DeviceFormatConversion::possible; also false for a device format the stretcher does
    // not take (it takes 32-bit float and 16-bit samples) or a speed outside 0.25 to 4.
    bool possible() const;

    // The next part, about `seconds` of it as played; empty once everything has been handed
    // out. The span stays valid until the next call.
    std::span<const std::uint8_t> next(double seconds);

private:
    struct SonicFree {
        void operator()(sonicStreamStruct* stream) const;
    };

    // Hands the stretcher's output on; true when there was any.
    bool takeStretched();

    DeviceFormatConversion conversion_;
    double speed_;
    bool floatSamples_;
    std::size_t frameBytes_;
    std::unique_ptr<sonicStreamStruct, SonicFree> stretcher_;
    bool flushed_ = false;
    std::vector<float> clipped_;
    std::vector<std::uint8_t> stretched_;
};

} // namespace hayakuchi
