/*
 * Builds small wave files byte by byte and checks what the opened streams give back. The first
 * test lets chunk headers misstate their length, reads each stream to its end and compares it with
 * the input, where only the four length bytes of the data chunk may differ. The others check which
 * paths give a null stream and that a callback can cut a long read short.
 */
#include "audio/wave_file.h"
#include "tests/audio/tone_files.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace hayakuchi {
namespace {

// Appends v least significant byte first, as RIFF lengths are stored: 1000 (0x3E8) becomes E8 03
// 00 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

// The length written and the bytes that follow are separate arguments, so a header can claim more
// or less than is there. Exactly four characters of id are copied, without a terminator.
void putChunk(std::vector<std::uint8_t>& out, const char* id, std::uint32_t declared,
              std::size_t held) {
    out.insert(out.end(), id, id + 4);
    put32(out, declared);
    out.insert(out.end(), held, 0x11);
}

// Everything the loader would read, one byte at a time, so that the length field is also seen
// when a read ends inside it.
std::vector<std::uint8_t> readBytewise(SDL_RWops* stream) {
    std::vector<std::uint8_t> seen;
    std::uint8_t byte = 0;
    while (SDL_RWread(stream, &byte, 1, 1) == 1) {
        seen.push_back(byte);
    }
    return seen;
}

std::uint32_t declaredAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    // The top byte is widened before its shift because a value such as 0xFF shifted by 24 does not
    // fit in a signed int.
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

TEST(WaveFile, TheDataChunkNeverClaimsMoreThanTheFileHolds) {
    const struct {
        const char* name;
        std::uint32_t listLength; // a LIST chunk before the data chunk, when not 0
        std::uint32_t declared;
        std::size_t held;
        std::uint32_t seen;
        bool riffHeader = true;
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
        if (c.riffHeader) {
            putChunk(bytes, "RIFF", 0xFFFFFFFF, 0);
        }
        bytes.insert(bytes.end(), {'W', 'A', 'V', 'E'});
        putChunk(bytes, "fmt ", 16, 16);
        if (c.listLength != 0) {
            // An odd-length RIFF chunk is followed by a pad byte that its length does not count: 7
            // declared, 7 + 1 = 8 held.
            putChunk(bytes, "LIST", c.listLength, c.listLength + (c.listLength & 1));
        }
        // The length field comes after the four-byte id.
        const std::size_t dataLengthAt = bytes.size() + 4;
        putChunk(bytes, "data", c.declared, c.held);

        // The same from a file and from memory.
        for (SDL_RWops* stream :
             {openWaveFile(files.write("t0001.wav", bytes)), openWaveMemory(bytes)}) {
            ASSERT_NE(stream, nullptr);
            EXPECT_EQ(SDL_RWsize(stream), static_cast<Sint64>(bytes.size()));
            const auto seen = readBytewise(stream);
            SDL_RWclose(stream);
            ASSERT_EQ(seen.size(), bytes.size());
            EXPECT_EQ(declaredAt(seen, dataLengthAt), c.seen);
            // Everything else is the file's own.
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                if (i < dataLengthAt || i >= dataLengthAt + 4) {
                    ASSERT_EQ(seen[i], bytes[i]) << "at byte " << i;
                }
            }
        }
    }
}

TEST(WaveFile, OnlyARegularFileIsOpened) {
    testsupport::ScratchFolder files;
    ASSERT_EQ(mkfifo(files.file("fifo.wav").c_str(), 0600), 0);
    // A FIFO without a writer would block an ordinary read-only open, so this also shows that the
    // call returns.
    EXPECT_EQ(openWaveFile(files.file("fifo.wav")), nullptr);
    EXPECT_EQ(openWaveFile(files.path().string()), nullptr);
    EXPECT_EQ(openWaveFile(files.file("missing.wav")), nullptr);
}

TEST(WaveFile, ALongReadStopsSoonOnceAbandoned) {
    testsupport::ScratchFolder files;
    const std::vector<std::uint8_t> bytes(8 << 20, 0x11);
    bool abandoned = false;
    // The flag is captured by reference, so setting it later reaches the stream already open.
    SDL_RWops* stream = openWaveFile(files.write("t0001.wav", bytes), [&] { return abandoned; });
    ASSERT_NE(stream, nullptr);
    std::vector<std::uint8_t> into(bytes.size());
    EXPECT_EQ(SDL_RWread(stream, into.data(), 1, 1000), 1000u);
    abandoned = true;
    const std::size_t got = SDL_RWread(stream, into.data(), 1, into.size());
    EXPECT_GT(got, 0u);
    // The limit is a quarter of 8 MiB, that is 2 MiB.
    EXPECT_LT(got, into.size() / 4);
    SDL_RWclose(stream);
}

} // namespace
} // namespace hayakuchi
