#include "audio/device_format_conversion.h"
#include "tests/audio/malformed_waves.h"

#include <gtest/gtest.h>
#include <vector>

namespace hayakuchi {
namespace {

std::vector<std::uint8_t> mono16BitWave(std::uint32_t rate) {
    testsupport::WaveParts parts;
    parts.rate = rate;
    parts.data.assign(8, 0x40);
    parts.riffSize = 36 + 8 + 8;
    return testsupport::waveFile(parts);
}

// A header's rate far outside any real one made SDL's resampler overflow its sizes (a crash
// found by the fuzzer) or, very low, convert hundreds of megabytes at once: such a recording
// is silent. Real rates are converted.
TEST(DeviceFormatConversion, OnlyRatesOfRealRecordingsAreConverted) {
    const struct {
        std::uint32_t rate;
        bool converted;
    } cases[] = {{1, false},       {999, false},     {1000, true},
                 {8000, true},     {48000, true},    {384000, true},
                 {2097152, false}, {4194303, false}, {14557440, false}};
    SDL_AudioSpec device{};
    device.freq = 48000;
    device.channels = 2;
    device.format = AUDIO_F32SYS;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        const auto bytes = mono16BitWave(c.rate);
        const auto recording = WaveRecording::load(std::span<const std::uint8_t>(bytes));
        ASSERT_TRUE(recording);
        DeviceFormatConversion conversion(*recording, device);
        EXPECT_EQ(conversion.possible(), c.converted);
        EXPECT_EQ(!conversion.next(0.05).empty(), c.converted);
    }
}

} // namespace
} // namespace hayakuchi
