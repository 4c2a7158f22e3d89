#include "audio/sound_output.h"
#include "tests/audio/malformed_waves.h"
#include "tests/audio/monitor_capture.h"
#include "tests/audio/scratch_files.h"
#include "tests/audio/sound_server.h"
#include "tests/audio/tone_analysis.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <thread>

namespace hayakuchi {
namespace {

using namespace std::chrono_literals;
using testing::MonitorCapture;
using testing::Tone;
constexpr int rate = MonitorCapture::rate;

double seconds(std::size_t samples) {
    return static_cast<double>(samples) / rate;
}

// Plays to a sink of the test's own on the test sound server and records its monitor. Files are
// made in a scratch folder that is the current directory, so every request uses a relative path
// like the window's.
class SoundOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(sink.name().empty())
            << "no sound server to play to: run scripts/test, or source scripts/lib/services.sh "
               "and call hk_start_pulse first";
        ASSERT_FALSE(files.path().empty());
        std::filesystem::current_path(files.path());
        capture.emplace(sink.name());
        ASSERT_TRUE(capture->wait_live(5s)) << "parec delivers nothing from " << sink.name();
    }

    std::string tone(const std::string& name, const Tone& wanted) {
        const auto folder = std::filesystem::path(name).parent_path();
        if (!folder.empty()) {
            std::filesystem::create_directories(folder);
        }
        const auto made = testing::make_tone(files, name, wanted);
        EXPECT_FALSE(made.empty()) << "sox could not make " << name;
        return name;
    }

    // The first request of a run can wait about two seconds: a fresh stream on a null sink is
    // first pulled that late.
    bool wait_heard(std::size_t from) { return capture->wait_heard(from, 5s); }

    std::optional<testing::Stretch> wait_ended(std::size_t from) {
        return capture->wait_ended(from, 200ms, 5s);
    }

    // Cuts a tone with the request `path` 0.15 s into it; what was heard from the tone on.
    std::optional<testing::Stretch> cut_with(const std::string& path) {
        const std::string playing = "playing.wav";
        if (!std::filesystem::exists(playing)) {
            tone(playing, {440, 2.0, 44100, 1, {}});
        }
        const auto from = capture->sample_count();
        output.play(playing);
        if (!wait_heard(from)) {
            ADD_FAILURE() << "the tone to cut is not heard";
            return std::nullopt;
        }
        std::this_thread::sleep_for(150ms);
        EXPECT_NO_THROW(output.play(path));
        return wait_ended(from);
    }

    testing::ScratchFolder files;
    testing::PrivateSink sink; // before the output, which opens its device on it
    std::optional<MonitorCapture> capture;
    SoundOutput output;
};

TEST_F(SoundOutputTest, EveryEncodingIsHeardAtItsFrequencyAndLength) {
    const struct {
        const char* name;
        Tone tone;
    } cases[] = {
        {"kopa0605/t0001.wav", {440, 0.4, 44100, 1, {"-b", "16"}}},
        {"8-bit.wav", {523, 0.3, 22050, 1, {"-b", "8"}}},
        {"24-bit stereo.wav", {660, 0.3, 48000, 2, {"-b", "24"}}},
        {"32-bit.wav", {587, 0.3, 96000, 1, {"-b", "32", "-e", "signed-integer"}}},
        {"float.wav", {784, 0.3, 44100, 2, {"-b", "32", "-e", "floating-point"}}},
        {"ima.wav", {880, 0.3, 16000, 1, {"-e", "ima-adpcm"}}},
        {"ms.wav", {698, 0.3, 22050, 2, {"-e", "ms-adpcm"}}},
        {"a-law.wav", {1000, 0.3, 8000, 1, {"-e", "a-law"}}},
        {"µ-law.wav", {494, 0.3, 8000, 1, {"-e", "u-law"}}},
        {"音声/5.1.wav", {330, 0.3, 44100, 6, {"-b", "16"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = tone(c.name, c.tone);
        const auto from = capture->sample_count();
        output.play(path);
        ASSERT_TRUE(wait_heard(from));
        const auto heard = wait_ended(from);
        ASSERT_TRUE(heard);
        const auto recorded = capture->samples();
        EXPECT_NEAR(seconds(heard->length()), c.tone.seconds, 0.03);
        EXPECT_NEAR(testing::tone_frequency(
                        std::span(recorded).subspan(from + heard->begin, heard->length()), rate),
                    c.tone.frequency, c.tone.frequency * 0.02);
    }
}

TEST_F(SoundOutputTest, ANewRequestCutsTheSoundPlayingAndStartsFromItsBeginning) {
    const auto first = tone("t0001.wav", {440, 2.0, 44100, 1, {}});
    const auto second = tone("t0002.wav", {880, 0.5, 44100, 1, {}});
    const auto from = capture->sample_count();
    output.play(first);
    ASSERT_TRUE(wait_heard(from));
    std::this_thread::sleep_for(500ms);
    output.play(second);
    const auto heard = wait_ended(from);
    ASSERT_TRUE(heard);
    EXPECT_NEAR(seconds(heard->length()), 1.0, 0.06);

    // In 20 ms steps: the first tone, then only the second, heard whole.
    const auto recorded = capture->samples();
    const auto sound = std::span(recorded).subspan(from + heard->begin, heard->length());
    constexpr std::size_t step = rate / 50;
    std::size_t low = 0;
    std::size_t high = 0;
    for (std::size_t at = 0; at + step <= sound.size(); at += step) {
        const double f = testing::tone_frequency(sound.subspan(at, step), rate);
        if (f < 660) {
            EXPECT_EQ(high, 0u) << "the first tone is heard again at " << seconds(at) << " s";
            ++low;
        } else {
            ++high;
        }
    }
    EXPECT_NEAR(seconds(low * step), 0.5, 0.06);
    EXPECT_NEAR(seconds(high * step), 0.5, 0.04);
    EXPECT_EQ(testing::audible_stretches(sound).size(), 1u) << "a gap between the two sounds";
}

TEST_F(SoundOutputTest, WhatCannotBeReadGivesSilenceCutsTheSoundAndPrintsNothing) {
    ASSERT_EQ(mkfifo("t0003.wav", 0600), 0);
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing file", "kopa0605/t9999.wav"},
        {"folder", "."},
        {"empty name", ""},
        {"FIFO without a writer", "t0003.wav"},
        {"name holding a NUL (cut there, it names the tone playing)",
         std::string("playing.wav\0.x", 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        const auto heard = cut_with(c.path);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        ASSERT_TRUE(heard);
        EXPECT_LT(seconds(heard->length()), 0.15 + 0.05);
    }
}

// Each damaged file cuts the sound playing and is heard no longer than the sound it holds
// intact (none for most). Run under AddressSanitizer by scripts/test.
TEST_F(SoundOutputTest, MalformedWavesPlayNoMoreThanTheyHold) {
    for (const auto& wave : testing::malformed_waves()) {
        SCOPED_TRACE(wave.name);
        const auto heard = cut_with(files.write(wave.name + ".wav", wave.bytes));
        ASSERT_TRUE(heard);
        EXPECT_LT(seconds(heard->length()), 0.15 + wave.audible_seconds + 0.05);
    }
}

} // namespace
} // namespace hayakuchi
