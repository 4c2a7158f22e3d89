#include "audio/wave_file.h"
#include "tests/audio/scratch_files.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace hayakuchi {
namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

void put_chunk(std::vector<std::uint8_t>& out, const char* id, std::uint32_t declared,
               std::size_t held) {
    out.insert(out.end(), id, id + 4);
    put32(out, declared);
    out.insert(out.end(), held, 0x11);
}

// Everything the loader would read, one byte at a time, so that the length field is also seen
// when a read ends inside it.
std::vector<std::uint8_t> read_bytewise(SDL_RWops* stream) {
    std::vector<std::uint8_t> seen;
    std::uint8_t byte = 0;
    while (SDL_RWread(stream, &byte, 1, 1) == 1) {
        seen.push_back(byte);
    }
    return seen;
}

std::uint32_t declared_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

TEST(WaveFile, TheDataChunkNeverClaimsMoreThanTheFileHolds) {
    const struct {
        const char* name;
        std::uint32_t list_length; // a LIST chunk before the data chunk, when not 0
        std::uint32_t declared;
        std::size_t held;
        std::uint32_t seen;
        bool riff_header = true;
    } cases[] = {
        {"claims 4 GiB, holds 1000 bytes", 0, 0xFFFFFFF0, 1000, 1000},
        {"claims a little more than it holds", 0, 1001, 1000, 1000},
        {"holds what it claims", 0, 1000, 1000, 1000},
        {"holds more than it claims (a chunk follows)", 0, 600, 1000, 600},
        {"after an odd-length LIST chunk", 7, 0xFFFFFFF0, 1000, 1000},
        {"without the RIFF header, which the loader also takes", 0, 0xFFFFFFF0, 1000, 1000, false},
    };
    testsupport::ScratchFolder files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes;
        if (c.riff_header) {
            put_chunk(bytes, "RIFF", 0xFFFFFFFF, 0);
        }
        bytes.insert(bytes.end(), {'W', 'A', 'V', 'E'});
        put_chunk(bytes, "fmt ", 16, 16);
        if (c.list_length != 0) {
            put_chunk(bytes, "LIST", c.list_length, c.list_length + (c.list_length & 1));
        }
        const std::size_t data_length_at = bytes.size() + 4;
        put_chunk(bytes, "data", c.declared, c.held);

        // The same from a file and from memory.
        for (SDL_RWops* stream :
             {open_wave_file(files.write("t0001.wav", bytes)), open_wave_memory(bytes)}) {
            ASSERT_NE(stream, nullptr);
            EXPECT_EQ(SDL_RWsize(stream), static_cast<Sint64>(bytes.size()));
            const auto seen = read_bytewise(stream);
            SDL_RWclose(stream);
            ASSERT_EQ(seen.size(), bytes.size());
            EXPECT_EQ(declared_at(seen, data_length_at), c.seen);
            // Everything else is the file's own.
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                if (i < data_length_at || i >= data_length_at + 4) {
                    ASSERT_EQ(seen[i], bytes[i]) << "at byte " << i;
                }
            }
        }
    }
}

TEST(WaveFile, OnlyARegularFileIsOpened) {
    testsupport::ScratchFolder files;
    ASSERT_EQ(mkfifo(files.file("fifo.wav").c_str(), 0600), 0);
    EXPECT_EQ(open_wave_file(files.file("fifo.wav")), nullptr);
    EXPECT_EQ(open_wave_file(files.path().string()), nullptr);
    EXPECT_EQ(open_wave_file(files.file("missing.wav")), nullptr);
}

TEST(WaveFile, ALongReadStopsSoonOnceAbandoned) {
    testsupport::ScratchFolder files;
    const std::vector<std::uint8_t> bytes(8 << 20, 0x11);
    bool abandoned = false;
    SDL_RWops* stream = open_wave_file(files.write("t0001.wav", bytes), [&] { return abandoned; });
    ASSERT_NE(stream, nullptr);
    std::vector<std::uint8_t> into(bytes.size());
    EXPECT_EQ(SDL_RWread(stream, into.data(), 1, 1000), 1000u);
    abandoned = true;
    const std::size_t got = SDL_RWread(stream, into.data(), 1, into.size());
    EXPECT_GT(got, 0u);
    EXPECT_LT(got, into.size() / 4);
    SDL_RWclose(stream);
}

} // namespace
} // namespace hayakuchi
