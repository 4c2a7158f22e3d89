/*
 * Presents a recording, on disk or in memory, to SDL as a read-only stream. Both ways in fill an
 * OpenWaveFile and hand it to streamOver, which first walks the chunks and may note four
 * replacement length bytes, then ties the state to SDL's callbacks. Each stream read goes through
 * readAt and is overlaid with those bytes, so the source itself stays unchanged. The stream owns
 * the state until streamClose deletes it.
 */
#include "audio/wave_file.h"

#include "core/regular_file.h"

#include <SDL_error.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <system_error>
#include <unistd.h>

namespace hayakuchi {

namespace {

struct OpenWaveFile {
    // A file, or (no fd) bytes in memory.
    FileDescriptor fd;
    std::span<const std::uint8_t> memory;
    Sint64 size = 0;
    Sint64 position = 0;
    std::function<bool()> abandoned;
    // Bytes shown in place of the file's own ones at `patchAt` (-1: none).
    Sint64 patchAt = -1;
    std::array<std::uint8_t, 4> patch{};
};

// Reads up to `count` bytes at `at`; how many it read.
std::size_t readAt(const OpenWaveFile& file, void* into, std::size_t count, Sint64 at) {
    if (!file.fd.isOpen()) {
        // A seek may have left the position past the end, where subspan() would be undefined.
        if (at < 0 || at >= file.size) {
            return 0;
        }
        const auto held = file.memory.subspan(static_cast<std::size_t>(at));
        const std::size_t done = std::min(count, held.size());
        std::memcpy(into, held.data(), done);
        return done;
    }
    // Small enough to look at `abandoned` several times a second on a slow disk.
    constexpr std::size_t slice = 1 << 20;
    const int fd = file.fd.get();
    std::size_t done = 0;
    while (done < count) {
        // Asked only between slices, so a read of up to 1 MiB that comes back whole never asks,
        // and the small header reads go ahead even if the caller has already given up.
        if (done > 0 && file.abandoned && file.abandoned()) {
            break;
        }
        const ssize_t got = pread(fd, static_cast<char*>(into) + done,
                                  std::min(count - done, slice), static_cast<off_t>(at + done));
        if (got > 0) {
            done += static_cast<std::size_t>(got);
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    return done;
}

std::uint32_t littleEndian32(const std::uint8_t* p) {
    // The top byte is widened first: as an int, 0x80 or more shifted by 24 would not fit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Finds the first data chunk as the loader walks the chunks, and when it claims more than the
// file holds, shows the loader the length the file does hold.
void cutDataLengthToFile(OpenWaveFile& file) {
    std::uint8_t header[12];
    if (readAt(file, header, sizeof header, 0) != sizeof header) {
        return;
    }
    // The loader also takes a file whose RIFF header is missing, starting at "WAVE".
    Sint64 at = 0;
    if (std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0) {
        at = 12;
    } else if (std::memcmp(header, "WAVE", 4) == 0) {
        at = 4;
    } else {
        return;
    }
    // The loader gives up after as many chunks.
    for (int chunks = 0; chunks < 10000 && at + 8 <= file.size; ++chunks) {
        std::uint8_t chunk[8];
        if (readAt(file, chunk, sizeof chunk, at) != sizeof chunk) {
            return;
        }
        const std::uint32_t length = littleEndian32(chunk + 4);
        if (std::memcmp(chunk, "data", 4) == 0) {
            // A 1044-byte file with its data chunk at 36 holds 1044 - 44 = 1000 bytes of samples.
            // If the chunk claims 4000, the patch becomes E8 03 00 00 at offset 40. The cast loses
            // nothing, as held is then below a 32-bit length.
            const Sint64 held = file.size - (at + 8);
            if (length > held) {
                const auto cut = static_cast<std::uint32_t>(held);
                file.patch = {static_cast<std::uint8_t>(cut), static_cast<std::uint8_t>(cut >> 8),
                              static_cast<std::uint8_t>(cut >> 16),
                              static_cast<std::uint8_t>(cut >> 24)};
                file.patchAt = at + 4;
            }
            return;
        }
        // Chunks are padded to an even length: one of 5 bytes moves `at` by 14. The sum is 64-bit,
        // so a huge length ends the walk instead of wrapping back to an earlier chunk.
        at += 8 + static_cast<Sint64>(length) + (length & 1);
    }
}

OpenWaveFile& fileOf(SDL_RWops* stream) {
    return *static_cast<OpenWaveFile*>(stream->hidden.unknown.data1);
}

Sint64 SDLCALL streamSize(SDL_RWops* stream) {
    return fileOf(stream).size;
}

Sint64 SDLCALL streamSeek(SDL_RWops* stream, Sint64 offset, int whence) {
    auto& file = fileOf(stream);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? file.position
                        : whence == RW_SEEK_END ? file.size
                                                : -1;
    // Refuses an unknown whence and a position before the start or past INT64_MAX. One past the
    // end is allowed; reads there give nothing.
    if (base < 0 || offset < -base || offset > INT64_MAX - base) {
        return SDL_SetError("Cannot seek there");
    }
    file.position = base + offset;
    return file.position;
}

std::size_t SDLCALL streamRead(SDL_RWops* stream, void* into, std::size_t size, std::size_t count) {
    auto& file = fileOf(stream);
    if (size == 0 || count == 0) {
        return 0;
    }
    // Where the product would overflow, asks for the largest whole number of items that fits.
    const std::size_t wanted = count > SIZE_MAX / size ? SIZE_MAX / size * size : size * count;
    const Sint64 from = file.position;
    const std::size_t got = readAt(file, into, wanted, from);
    // Checked byte by byte, since a read may cover only part of the length field. With patchAt 40,
    // eight bytes read from 36 get into[4] to into[7] replaced.
    for (Sint64 i = 0; file.patchAt >= 0 && i < 4; ++i) {
        const Sint64 at = file.patchAt + i;
        if (at >= from && at < from + static_cast<Sint64>(got)) {
            static_cast<std::uint8_t*>(into)[at - from] = file.patch[i];
        }
    }
    file.position += static_cast<Sint64>(got);
    // Counts whole items only, though the position has moved past a trailing partial one too.
    return got / size;
}

std::size_t SDLCALL streamWrite(SDL_RWops*, const void*, std::size_t, std::size_t) {
    SDL_SetError("Recordings are read only");
    return 0;
}

int SDLCALL streamClose(SDL_RWops* stream) {
    // Must come before SDL_FreeRW, as fileOf finds the state through the stream.
    std::unique_ptr<OpenWaveFile>(&fileOf(stream)).reset();
    SDL_FreeRW(stream);
    return 0;
}

SDL_RWops* streamOver(std::unique_ptr<OpenWaveFile> file) {
    cutDataLengthToFile(*file);
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) {
        return nullptr;
    }
    stream->size = streamSize;
    stream->seek = streamSeek;
    stream->read = streamRead;
    stream->write = streamWrite;
    stream->close = streamClose;
    stream->type = SDL_RWOPS_UNKNOWN;
    // Released only once the stream exists; on the early return above, the unique_ptr still frees
    // the state.
    stream->hidden.unknown.data1 = file.release();
    return stream;
}

} // namespace

SDL_RWops* openWaveFile(const std::string& path, std::function<bool()> abandoned) {
    // A name cut short at a NUL would name another file.
    if (path.find('\0') != std::string::npos) {
        return nullptr;
    }
    auto file = std::make_unique<OpenWaveFile>();
    try {
        RegularFile opened = openRegularFile(path);
        file->fd = std::move(opened.fd);
        file->size = opened.size;
    } catch (const std::system_error&) {
        return nullptr;
    }
    file->abandoned = std::move(abandoned);
    return streamOver(std::move(file));
}

SDL_RWops* openWaveMemory(std::span<const std::uint8_t> bytes) {
    auto file = std::make_unique<OpenWaveFile>();
    file->memory = bytes;
    file->size = static_cast<Sint64>(bytes.size());
    return streamOver(std::move(file));
}

} // namespace hayakuchi
