#include "tests/fuzz/exercise_wave_recording.h"

#include "audio/device_format_conversion.h"
#include "audio/wave_recording.h"

namespace hayakuchi {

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
    constexpr std::size_t enoughBytes = 48000 * 2 * sizeof(float);
    DeviceFormatConversion conversion(*recording, device);
    std::size_t converted = 0;
    // The piece lengths a request uses.
    for (auto piece = conversion.next(0.05); !piece.empty() && converted < enoughBytes;
         piece = conversion.next(0.5)) {
        converted += piece.size();
    }
}

} // namespace hayakuchi
