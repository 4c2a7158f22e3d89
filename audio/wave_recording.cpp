#include "audio/wave_recording.h"

#include <SDL_rwops.h>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hayakuchi {

WaveRecording::WaveRecording(SDL_AudioSpec format, std::uint8_t* samples, std::uint32_t length)
    : format_(format), samples_(samples), length_(length) {}

namespace {

// Opens a regular file only: opening a FIFO would wait for a writer for ever, and with it every
// later request and the end of the program.
SDL_RWops* open_regular_file(const std::string& path) {
    // A name cut short at a NUL would name another file.
    if (path.find('\0') != std::string::npos) {
        return nullptr;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return nullptr;
    }
    FILE* file = fdopen(fd, "rb");
    if (file == nullptr) {
        close(fd);
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
    if (stream == nullptr) {
        fclose(file);
    }
    return stream;
}

} // namespace

std::optional<WaveRecording> WaveRecording::load(const std::string& path) {
    SDL_RWops* file = open_regular_file(path);
    if (file == nullptr) {
        return std::nullopt;
    }
    SDL_AudioSpec format{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(file, 1, &format, &samples, &length) == nullptr) {
        return std::nullopt;
    }
    WaveRecording recording(format, samples, length);
    if (length == 0 || format.channels == 0 || format.freq <= 0) {
        return std::nullopt;
    }
    return recording;
}

} // namespace hayakuchi
