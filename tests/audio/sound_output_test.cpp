#include "audio/sound_output.h"
#include "core/drill_steps.h"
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

    // How long the sound heard from sample `n` on had played at the server when `then` came.
    double played_before(std::size_t n, MonitorCapture::Clock::time_point then) const {
        return std::chrono::duration<double>(then - capture->time_of(n)).count();
    }

    struct Cut {
        double at;    // seconds of the tone played when the cutting request came
        double heard; // seconds heard in all from the tone's start on
    };

    // Cuts a tone with the request `path` about 0.15 s into it.
    std::optional<Cut> cut_with(const std::string& path) {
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
        const auto asked = MonitorCapture::Clock::now();
        EXPECT_NO_THROW(output.play(path));
        const auto heard = wait_ended(from);
        if (!heard) {
            return std::nullopt;
        }
        const auto recorded = capture->samples();
        return Cut{played_before(from + heard->begin, asked),
                   testing::audible_seconds(
                       std::span(recorded).subspan(from + heard->begin, heard->length()), rate)};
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
        const auto sound = std::span(recorded).subspan(from + heard->begin, heard->length());
        EXPECT_NEAR(testing::audible_seconds(sound, rate), c.tone.seconds, 0.03);
        EXPECT_NEAR(testing::tone_frequency(sound, rate), c.tone.frequency,
                    c.tone.frequency * 0.02);
    }
}

TEST_F(SoundOutputTest, ANewRequestCutsTheSoundPlayingAndStartsFromItsBeginning) {
    const auto first = tone("t0001.wav", {440, 2.0, 44100, 1, {}});
    const auto second = tone("t0002.wav", {880, 0.5, 44100, 1, {}});
    const auto from = capture->sample_count();
    output.play(first);
    ASSERT_TRUE(wait_heard(from));
    std::this_thread::sleep_for(500ms);
    const auto asked = MonitorCapture::Clock::now();
    output.play(second);
    const auto heard = wait_ended(from);
    ASSERT_TRUE(heard);
    // The second request comes about 0.5 s into the first tone; it is heard a device buffer or
    // two later.
    const double cut_at = played_before(from + heard->begin, asked) + 0.015;
    const auto recorded = capture->samples();
    const auto sound = std::span(recorded).subspan(from + heard->begin, heard->length());
    EXPECT_NEAR(testing::audible_seconds(sound, rate), cut_at + 0.5, 0.04);

    // In 20 ms steps: the first tone, then only the second, heard whole. A step with a dropout
    // of the sound server in it says nothing and is passed over.
    constexpr std::size_t step = rate / 50;
    std::optional<std::size_t> switched;
    for (std::size_t at = 0; at + step <= sound.size(); at += step) {
        const auto part = sound.subspan(at, step);
        if (testing::audible_seconds(part, rate) < 0.95 * MonitorCapture::seconds(step)) {
            continue;
        }
        if (testing::tone_frequency(part, rate) > 660) {
            switched = switched.value_or(at);
        } else {
            EXPECT_FALSE(switched)
                << "the first tone is heard again at " << MonitorCapture::seconds(at) << " s";
        }
    }
    ASSERT_TRUE(switched) << "the second tone is not heard";
    EXPECT_NEAR(testing::audible_seconds(sound.first(*switched), rate), cut_at, 0.04);
    EXPECT_NEAR(testing::audible_seconds(sound.subspan(*switched), rate), 0.5, 0.04);
    EXPECT_NEAR(testing::tone_frequency(sound.last(rate / 4), rate), 880, 18);
}

TEST_F(SoundOutputTest, WhatCannotBeReadGivesSilenceCutsTheSoundAndPrintsNothing) {
    ASSERT_EQ(mkfifo("t0003.wav", 0600), 0);
    // What a hostile stem would reach if its ".." were taken lexically.
    tone("kopa0605/t0001.wav", {440, 0.3, 44100, 1, {}});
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
        // Stems from the item file, made into a path the way a press does.
        {"stem holding a slash", soundPath("0001/x")},
        {"stem climbing out with ..", soundPath("/../t0001")},
        {"stem climbing out of the folder", soundPath("0001/../../playing")},
        {"stem of bytes that are no code page 932", soundPath("\x81\x7f\xa0\xfd\xff\x82")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        const auto cut = cut_with(c.path);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        ASSERT_TRUE(cut);
        EXPECT_LT(cut->heard, cut->at + 0.04);
    }
}

// A recording of 2 GiB takes seconds to read: a newer request given while it loads is heard
// straight after the sound the big one cut, not once the load is done.
TEST_F(SoundOutputTest, ANewerRequestGivesUpTheLoadOfAHugeFile) {
    const std::string huge = "t0004.wav";
    testing::write_huge_wave(files, huge);
    const auto next = tone("t0005.wav", {880, 0.5, 44100, 1, {}});
    tone("playing.wav", {440, 2.0, 44100, 1, {}});
    const auto from = capture->sample_count();
    output.play("playing.wav");
    ASSERT_TRUE(wait_heard(from));
    std::this_thread::sleep_for(150ms);
    const auto asked = MonitorCapture::Clock::now();
    output.play(huge);
    std::this_thread::sleep_for(20ms);
    output.play(next);
    // One stretch of sound: the first tone up to the cut, then the next one whole. The gap
    // between them is where the big file was given up: a few milliseconds, but AddressSanitizer
    // takes seconds to reserve and release the loader's 2 GiB; reading the file whole took 19 s.
    const auto heard = capture->wait_ended(from, 5s, 30s);
    ASSERT_TRUE(heard);
    const double cut_at = played_before(from + heard->begin, asked) + 0.015;
    const auto recorded = capture->samples();
    const auto sound = std::span(recorded).subspan(from + heard->begin, heard->length());
    EXPECT_NEAR(testing::audible_seconds(sound, rate), cut_at + 0.5, 0.05);
    EXPECT_NEAR(testing::tone_frequency(sound.last(rate / 4), rate), 880, 18);
}

// Each damaged file cuts the sound playing and is heard no longer than the sound it holds
// intact (none for most). Run under AddressSanitizer by scripts/test.
TEST_F(SoundOutputTest, MalformedWavesPlayNoMoreThanTheyHold) {
    for (const auto& wave : testing::malformed_waves()) {
        SCOPED_TRACE(wave.name);
        const auto cut = cut_with(files.write(wave.name + ".wav", wave.bytes));
        ASSERT_TRUE(cut);
        EXPECT_LT(cut->heard, cut->at + wave.audible_seconds + 0.04);
    }
}

} // namespace
} // namespace hayakuchi
