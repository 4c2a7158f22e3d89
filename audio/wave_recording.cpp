/*
 * Turns a WAVE file or its bytes into a recording that owns the decoded samples. Both load()
 * overloads open a stream and leave decoding, closing and checking to decode(), which also takes
 * the null of a failed opening.
 */
#include "audio/wave_recording.h"

#include "audio/wave_file.h"

namespace hayakuchi {

WaveRecording::WaveRecording(SDL_AudioSpec format, std::uint8_t* samples, std::uint32_t length)
    : format_(format), samples_(samples), length_(length) {}

std::optional<WaveRecording> WaveRecording::load(const std::string& path,
                                                 std::function<bool()> abandoned) {
    return decode(openWaveFile(path, std::move(abandoned)));
}

std::optional<WaveRecording> WaveRecording::load(std::span<const std::uint8_t> fileBytes) {
    return decode(openWaveMemory(fileBytes));
}

std::optional<WaveRecording> WaveRecording::decode(SDL_RWops* file) {
    if (file == nullptr) {
        return std::nullopt;
    }
    SDL_AudioSpec format{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    // The 1 has SDL close the stream, on failure too.
    if (SDL_LoadWAV_RW(file, 1, &format, &samples, &length) == nullptr) {
        return std::nullopt;
    }
    // Made before the checks, so that a refused recording still frees its samples.
    WaveRecording recording(format, samples, length);
    if (length == 0 || format.channels == 0 || format.freq <= 0) {
        return std::nullopt;
    }
    return recording;
}

} // namespace hayakuchi
