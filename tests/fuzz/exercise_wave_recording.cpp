#include "tests/fuzz/exercise_wave_recording.h"

#include "audio/device_format_conversion.h"
#include "audio/slowed_conversion.h"
#include "audio/wave_recording.h"

namespace hayakuchi {

namespace {

// About the first second of output, taken in the piece lengths a request uses.
template <typename Conversion> void convertTheFirstSecond(Conversion& conversion) {
    constexpr std::size_t enoughBytes = 48000 * 2 * sizeof(float);
    std::size_t converted = 0;
    for (auto piece = conversion.next(0.05); !piece.empty() && converted < enoughBytes;
         piece = conversion.next(0.5)) {
        converted += piece.size();
    }
}

} // namespace

void exerciseWaveRecording(std::span<const std::uint8_t> data) {
    const auto recording = WaveRecording::load(data);
    if (!recording) {
        return;
    }
    // A usual sound server's format.
    SDL_AudioSpec device{};
    device.freq = 48000;
    device.channels = 2;
    device.format = AUDIO_F32SYS;
    DeviceFormatConversion conversion(*recording, device);
    convertTheFirstSecond(conversion);
    // The slowest practice speed, through the stretcher.
    SlowedConversion slowed(*recording, device, 0.6);
    convertTheFirstSecond(slowed);
}

} // namespace hayakuchi
