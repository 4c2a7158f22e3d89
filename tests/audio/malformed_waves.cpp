#include "tests/audio/malformed_waves.h"

#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <random>
#include <string_view>

namespace hayakuchi::testsupport {

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void put_tag(std::vector<std::uint8_t>& out, std::string_view tag) {
    for (const char c : tag) {
        out.push_back(static_cast<std::uint8_t>(c));
    }
}

} // namespace

std::vector<std::uint8_t> wave_file(const WaveParts& p) {
    const auto fmt_length = static_cast<std::uint32_t>(16 + p.fmt_extra.size());
    const auto data_length = static_cast<std::uint32_t>(p.data.size());
    std::vector<std::uint8_t> out;
    put_tag(out, "RIFF");
    put32(out, p.riff_size.value_or(4 + 8 + fmt_length + 8 + data_length));
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put32(out, p.fmt_size.value_or(fmt_length));
    put16(out, p.format_tag);
    put16(out, p.channels);
    put32(out, p.rate);
    put32(out, p.rate * p.block_align);
    put16(out, p.block_align);
    put16(out, p.bits);
    out.insert(out.end(), p.fmt_extra.begin(), p.fmt_extra.end());
    put_tag(out, "data");
    put32(out, p.data_size.value_or(data_length));
    out.insert(out.end(), p.data.begin(), p.data.end());
    if (p.cut_at && *p.cut_at < out.size()) {
        out.resize(*p.cut_at);
    }
    return out;
}

namespace {

// 16-bit mono samples of an 880 Hz tone at half of full scale: above the 440 Hz tone that the
// tests cut with these files, so that what a damaged file still holds can be told apart.
std::vector<std::uint8_t> tone_data(double seconds) {
    std::vector<std::uint8_t> out;
    const auto frames = static_cast<std::size_t>(seconds * 44100);
    for (std::size_t i = 0; i < frames; ++i) {
        const double phase = 2 * std::numbers::pi * 880 * static_cast<double>(i) / 44100;
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(16000 * std::sin(phase))));
    }
    return out;
}

std::vector<std::uint8_t> noise(std::size_t bytes) {
    std::mt19937 random(7);
    std::vector<std::uint8_t> out(bytes);
    for (auto& b : out) {
        b = static_cast<std::uint8_t>(random());
    }
    return out;
}

// cbSize, samples per block, and the seven standard coefficient pairs.
std::vector<std::uint8_t> ms_adpcm_extra(std::uint16_t samples_per_block) {
    static const std::int16_t coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                                    {240, 0}, {460, -208}, {392, -232}};
    std::vector<std::uint8_t> out;
    put16(out, 32);
    put16(out, samples_per_block);
    put16(out, 7);
    for (const auto& pair : coefficients) {
        put16(out, static_cast<std::uint16_t>(pair[0]));
        put16(out, static_cast<std::uint16_t>(pair[1]));
    }
    return out;
}

std::vector<std::uint8_t> ima_adpcm_extra(std::uint16_t samples_per_block) {
    std::vector<std::uint8_t> out;
    put16(out, 2);
    put16(out, samples_per_block);
    return out;
}

WaveParts pcm_tone(double seconds) {
    WaveParts p;
    p.data = tone_data(seconds);
    return p;
}

WaveParts adpcm(std::uint16_t tag, std::uint16_t block_align, std::vector<std::uint8_t> extra) {
    WaveParts p;
    p.format_tag = tag;
    p.bits = 4;
    p.block_align = block_align;
    p.fmt_extra = std::move(extra);
    p.data = noise(4096);
    return p;
}

} // namespace

std::string write_huge_wave(const ScratchFolder& folder, const std::string& name) {
    constexpr std::uint32_t size = 0x80000000u;
    WaveParts header;
    header.riff_size = size - 8;
    header.data_size = size - 44;
    const auto path = folder.write(name, wave_file(header));
    std::filesystem::resize_file(path, size); // sparse
    return path;
}

std::vector<MalformedWave> malformed_waves() {
    constexpr std::uint32_t huge = 0xFFFFFFF0;
    constexpr double intact = 0.1; // the tone a damaged PCM file still holds
    std::vector<MalformedWave> set;
    const auto add = [&](std::string name, const WaveParts& parts, double audible) {
        set.push_back({std::move(name), wave_file(parts), audible});
    };

    auto p = pcm_tone(intact);
    p.cut_at = 30;
    add("file cut inside the fmt chunk", p, 0);

    p = pcm_tone(intact);
    p.data_size = 44100 * 2;
    add("data chunk cut short", p, intact);

    p = pcm_tone(intact);
    p.channels = 0;
    p.block_align = 0;
    add("zero channels", p, 0);

    p = pcm_tone(intact);
    p.fmt_size = huge;
    add("huge fmt chunk size", p, 0);

    p = pcm_tone(intact);
    p.data_size = huge;
    add("huge data chunk size", p, intact);

    p = pcm_tone(intact);
    p.riff_size = huge;
    add("huge RIFF chunk size", p, intact);

    p = pcm_tone(intact);
    p.rate = 0;
    add("zero sample rate", p, 0);

    p = pcm_tone(intact);
    p.channels = 255;
    p.block_align = 510;
    add("255 channels", p, 0);

    p = pcm_tone(intact);
    p.format_tag = 0x55; // MPEG layer 3, which the loader does not decode
    add("unknown encoding", p, 0);

    add("MS ADPCM, block align 0", adpcm(2, 0, ms_adpcm_extra(1012)), 0);
    add("MS ADPCM, block align shorter than its header", adpcm(2, 3, ms_adpcm_extra(1012)), 0);
    add("MS ADPCM, block align too small for its samples", adpcm(2, 64, ms_adpcm_extra(1012)), 0);
    add("IMA ADPCM, block align shorter than its header", adpcm(0x11, 2, ima_adpcm_extra(505)), 0);
    add("IMA ADPCM, block align too small for its samples", adpcm(0x11, 40, ima_adpcm_extra(505)),
        0);

    auto riff_avi = wave_file(pcm_tone(intact));
    riff_avi[8] = 'A', riff_avi[9] = 'V', riff_avi[10] = 'I', riff_avi[11] = ' ';
    set.push_back({"RIFF file that is not WAVE", riff_avi, 0});
    const std::string text = "kopa0605/t0456.wav is not here\n";
    set.push_back({"text file", {text.begin(), text.end()}, 0});
    set.push_back({"random bytes", noise(8192), 0});
    set.push_back({"empty file", {}, 0});
    return set;
}

} // namespace hayakuchi::testsupport
