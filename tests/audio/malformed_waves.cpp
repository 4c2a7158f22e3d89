/*
 * Builds WAVE files in memory from a WaveParts, damaged in chosen ways, for tests that play them.
 * waveFile lays out the header and data, writing each size as declared or, where none is, as it
 * really is. malformedWaves starts each PCM case from a fresh good tone and spoils what that case
 * is about, pairing the bytes with the seconds that may be heard.
 */
#include "tests/audio/malformed_waves.h"

#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <random>
#include <string_view>

namespace hayakuchi::testsupport {

namespace {

// Low byte first, as RIFF stores numbers; whatever lies above bit 15 of v is dropped.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void putTag(std::vector<std::uint8_t>& out, std::string_view tag) {
    for (const char c : tag) {
        out.push_back(static_cast<std::uint8_t>(c));
    }
}

} // namespace

std::vector<std::uint8_t> waveFile(const WaveParts& p) {
    const auto fmtLength = static_cast<std::uint32_t>(16 + p.fmtExtra.size());
    const auto dataLength = static_cast<std::uint32_t>(p.data.size());
    std::vector<std::uint8_t> out;
    putTag(out, "RIFF");
    // Counts all that follows this field: with 8 bytes of data and no extra, 4 + 8 + 16 + 8 + 8 =
    // 44, in a file of 52.
    put32(out, p.riffSize.value_or(4 + 8 + fmtLength + 8 + dataLength));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, p.fmtSize.value_or(fmtLength));
    put16(out, p.formatTag);
    put16(out, p.channels);
    put32(out, p.rate);
    put32(out, p.rate * p.blockAlign);
    put16(out, p.blockAlign);
    put16(out, p.bits);
    out.insert(out.end(), p.fmtExtra.begin(), p.fmtExtra.end());
    putTag(out, "data");
    put32(out, p.dataSize.value_or(dataLength));
    out.insert(out.end(), p.data.begin(), p.data.end());
    // Cut last, so that the declared sizes still describe the whole file; a cut at or past the end
    // changes nothing.
    if (p.cutAt && *p.cutAt < out.size()) {
        out.resize(*p.cutAt);
    }
    return out;
}

namespace {

// 16-bit mono samples of an 880 Hz tone at half of full scale: above the 440 Hz tone that the
// tests cut with these files, so that what a damaged file still holds can be told apart.
std::vector<std::uint8_t> toneData(double seconds) {
    std::vector<std::uint8_t> out;
    const auto frames = static_cast<std::size_t>(seconds * 44100);
    for (std::size_t i = 0; i < frames; ++i) {
        const double phase = 2 * std::numbers::pi * 880 * static_cast<double>(i) / 44100;
        // Through int16_t first: converting a negative double straight to an unsigned type is
        // undefined.
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(16000 * std::sin(phase))));
    }
    return out;
}

std::vector<std::uint8_t> noise(std::size_t bytes) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<std::uint8_t> out(bytes);
    for (auto& b : out) {
        b = static_cast<std::uint8_t>(random());
    }
    return out;
}

// cbSize, samples per block, and the seven standard coefficient pairs.
std::vector<std::uint8_t> msAdpcmExtra(std::uint16_t samplesPerBlock) {
    static const std::int16_t coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                                    {240, 0}, {460, -208}, {392, -232}};
    std::vector<std::uint8_t> out;
    // The bytes after this field: 2 + 2 + 7 pairs of 4 = 32.
    put16(out, 32);
    put16(out, samplesPerBlock);
    put16(out, 7);
    for (const auto& pair : coefficients) {
        put16(out, static_cast<std::uint16_t>(pair[0]));
        put16(out, static_cast<std::uint16_t>(pair[1]));
    }
    return out;
}

std::vector<std::uint8_t> imaAdpcmExtra(std::uint16_t samplesPerBlock) {
    std::vector<std::uint8_t> out;
    put16(out, 2);
    put16(out, samplesPerBlock);
    return out;
}

WaveParts pcmTone(double seconds) {
    WaveParts p;
    p.data = toneData(seconds);
    return p;
}

WaveParts adpcm(std::uint16_t tag, std::uint16_t blockAlign, std::vector<std::uint8_t> extra) {
    WaveParts p;
    p.formatTag = tag;
    p.bits = 4;
    p.blockAlign = blockAlign;
    p.fmtExtra = std::move(extra);
    p.data = noise(4096);
    return p;
}

} // namespace

std::string writeHugeWave(const ScratchFolder& folder, const std::string& name) {
    constexpr std::uint32_t size = 0x80000000u;
    WaveParts header;
    // The header takes 44 bytes and the RIFF size leaves out the first 8. Only the header is
    // written; resize_file then stretches the file to the declared length.
    header.riffSize = size - 8;
    header.dataSize = size - 44;
    const auto path = folder.write(name, waveFile(header));
    std::filesystem::resize_file(path, size); // sparse
    return path;
}

std::vector<MalformedWave> malformedWaves() {
    // So near 2^32 that adding 16 or more to it wraps around in 32 bits.
    constexpr std::uint32_t huge = 0xFFFFFFF0;
    constexpr double intact = 0.1; // the tone a damaged PCM file still holds
    std::vector<MalformedWave> set;
    const auto add = [&](std::string name, const WaveParts& parts, double audible) {
        set.push_back({std::move(name), waveFile(parts), audible});
    };

    auto p = pcmTone(intact);
    // The fmt chunk's body runs from byte 20 to 36, so the cut falls within it.
    p.cutAt = 30;
    add("file cut inside the fmt chunk", p, 0);

    p = pcmTone(intact);
    // Declares one second, 88,200 bytes, where the file holds 8,820.
    p.dataSize = 44100 * 2;
    add("data chunk cut short", p, intact);

    p = pcmTone(intact);
    p.channels = 0;
    p.blockAlign = 0;
    add("zero channels", p, 0);

    p = pcmTone(intact);
    p.fmtSize = huge;
    add("huge fmt chunk size", p, 0);

    p = pcmTone(intact);
    p.dataSize = huge;
    add("huge data chunk size", p, intact);

    p = pcmTone(intact);
    p.riffSize = huge;
    add("huge RIFF chunk size", p, intact);

    p = pcmTone(intact);
    p.rate = 0;
    add("zero sample rate", p, 0);

    p = pcmTone(intact);
    p.channels = 255;
    // Two bytes for each of the 255 channels, so that the channel count alone is odd.
    p.blockAlign = 510;
    add("255 channels", p, 0);

    p = pcmTone(intact);
    p.formatTag = 0x55; // MPEG layer 3, which the loader does not decode
    add("unknown encoding", p, 0);

    // A mono block has a 7-byte header holding two samples, then two samples a byte: 1012 samples
    // need 7 + 505 = 512 bytes, and 64 bytes hold only 116.
    add("MS ADPCM, block align 0", adpcm(2, 0, msAdpcmExtra(1012)), 0);
    add("MS ADPCM, block align shorter than its header", adpcm(2, 3, msAdpcmExtra(1012)), 0);
    add("MS ADPCM, block align too small for its samples", adpcm(2, 64, msAdpcmExtra(1012)), 0);
    // Here the mono header is 4 bytes and holds one sample: 505 samples need 4 + 252 = 256 bytes,
    // and 40 bytes hold only 73.
    add("IMA ADPCM, block align shorter than its header", adpcm(0x11, 2, imaAdpcmExtra(505)), 0);
    add("IMA ADPCM, block align too small for its samples", adpcm(0x11, 40, imaAdpcmExtra(505)), 0);

    auto riffAvi = waveFile(pcmTone(intact));
    // Bytes 8 to 11 name the form, after the RIFF tag and its size.
    riffAvi[8] = 'A', riffAvi[9] = 'V', riffAvi[10] = 'I', riffAvi[11] = ' ';
    set.push_back({"RIFF file that is not WAVE", riffAvi, 0});
    const std::string text = "kopa0605/t0456.wav is not here\n";
    set.push_back({"text file", {text.begin(), text.end()}, 0});
    set.push_back({"random bytes", noise(8192), 0});
    set.push_back({"empty file", {}, 0});
    return set;
}

} // namespace hayakuchi::testsupport
