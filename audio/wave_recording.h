#pragma once

#include <SDL_audio.h>
#include <SDL_rwops.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace hayakuchi {

// One recording as SDL's WAVE loader decodes it: samples in the file's own rate, channel count
// and sample format (compressed encodings are already expanded).
class WaveRecording {
public:
    // Nothing when the file is missing, unreadable or not a WAVE file SDL can decode, or when
    // `abandoned` said so before the file was read whole.
    static std::optional<WaveRecording> load(const std::string& path,
                                             std::function<bool()> abandoned = {});
    // The same for a file's bytes already in memory.
    static std::optional<WaveRecording> load(std::span<const std::uint8_t> fileBytes);

    const SDL_AudioSpec& format() const { return format_; }
    std::span<const std::uint8_t> samples() const { return {samples_.get(), length_}; }

private:
    struct SdlFree {
        void operator()(std::uint8_t* p) const { SDL_FreeWAV(p); }
    };

    WaveRecording(SDL_AudioSpec format, std::uint8_t* samples, std::uint32_t length);

    // Decodes and closes `file`; nothing when it is null or undecodable.
    static std::optional<WaveRecording> decode(SDL_RWops* file);

    SDL_AudioSpec format_;
    std::unique_ptr<std::uint8_t, SdlFree> samples_;
    std::uint32_t length_;
};

} // namespace hayakuchi
