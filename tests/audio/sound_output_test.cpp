#include "audio/sound_output.h"
#include "core/drill_steps.h"
#include "tests/audio/malformed_waves.h"
#include "tests/audio/monitor_capture.h"
#include "tests/audio/sound_server.h"
#include "tests/audio/tone_analysis.h"
#include "tests/audio/tone_files.h"
#include "tests/support/address_sanitizer.h"

#include <SDL.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <sys/stat.h>
#include <thread>

namespace hayakuchi {
namespace {

using namespace std::chrono_literals;
using testsupport::MonitorCapture;
using testsupport::Tone;
constexpr int Rate = MonitorCapture::Rate;
// The practice keys' slowest speed.
constexpr double SlowerSpeed = 0.6;

// Plays to a sink of the test's own on the test sound server and records its monitor. Files are
// made in a scratch folder that is the current directory, so every request uses a relative path
// like the window's.
class SoundOutputTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(sink_.name().empty())
            << "no sound server to play to: run scripts/test, or source scripts/lib/services.sh "
               "and call hk_start_sound_server first";
        ASSERT_FALSE(files_.path().empty());
        std::filesystem::current_path(files_.path());
        capture_.emplace(sink_.name());
        ASSERT_TRUE(capture_->waitLive(5s))
            << "the recorder delivers nothing from " << sink_.name();
    }

    std::string tone(const std::string& name, const Tone& wanted) {
        const auto folder = std::filesystem::path(name).parent_path();
        if (!folder.empty()) {
            std::filesystem::create_directories(folder);
        }
        const auto made = testsupport::makeTone(files_, name, wanted);
        EXPECT_FALSE(made.empty()) << "sox could not make " << name;
        return name;
    }

    // The first request of a run can wait about two seconds: a fresh stream on a null sink is
    // first pulled that late.
    bool waitHeard(std::size_t from) { return capture_->waitHeard(from, 5s); }

    std::optional<testsupport::Stretch> waitEnded(std::size_t from) {
        return capture_->waitEnded(from, 200ms, 5s);
    }

    // How long the sound heard from sample `n` on had played at the server when `then` came.
    double playedBefore(std::size_t n, MonitorCapture::Clock::time_point then) const {
        return std::chrono::duration<double>(then - capture_->timeOf(n)).count();
    }

    // A 440 Hz tone cut by another request, as heard.
    struct Cut {
        double first; // seconds of the 440 Hz tone heard
        double rest;  // seconds heard after it, from the other request
    };

    // Cuts a 2 s tone of 440 Hz with the request `path` about 0.15 s into it; each played at
    // its speed.
    std::optional<Cut> cutWith(const std::string& path, double speed = 1.0,
                               double playingSpeed = 1.0) {
        const std::string playing = "playing.wav";
        if (!std::filesystem::exists(playing)) {
            tone(playing, {440, 2.0, 44100, 1, {}});
        }
        const auto from = capture_->sampleCount();
        output_.play(playing, playingSpeed);
        if (!waitHeard(from)) {
            ADD_FAILURE() << "the tone to cut is not heard";
            return std::nullopt;
        }
        std::this_thread::sleep_for(150ms);
        const auto asked = MonitorCapture::Clock::now();
        output_.play(path, speed);
        // It only hands the request on: a call that waited for the file would take seconds.
        EXPECT_LT(std::chrono::duration<double>(MonitorCapture::Clock::now() - asked).count(), 0.5)
            << "the request returned late";
        const auto heard = waitEnded(from);
        if (!heard) {
            return std::nullopt;
        }
        const auto recorded = capture_->samples();
        const auto sound = std::span(recorded).subspan(from + heard->begin, heard->length());
        // The 440 Hz tone ends at the first step of another tone (or of noise); measured from the
        // sound itself, so that a slow machine moves nothing.
        std::size_t end = sound.size();
        for (const auto& step : testsupport::toneSteps(sound, Rate)) {
            if (std::abs(step.frequency - 440) > 40) {
                end = step.begin;
                break;
            }
        }
        return Cut{testsupport::audibleSeconds(sound.first(end), Rate),
                   testsupport::audibleSeconds(sound.subspan(end), Rate)};
    }

    // Plays a 2 GiB file at hugeSpeed and, while it loads, a 0.5 s tone at nextSpeed.
    void newerRequestGivesUpTheLoadOfAHugeFile(double hugeSpeed, double nextSpeed);

    // A tone not cut plays its 2 s; cut about 0.15 s in, it is heard well under a second.
    static constexpr double Uncut = 1.0;

    testsupport::ScratchFolder files_;
    testsupport::PrivateSink sink_; // before the output, which opens its device on it
    std::optional<MonitorCapture> capture_;
    SoundOutput output_;
};

// Each server is reached through its own stream, PipeWire's or PulseAudio's, never through SDL's
// drivers, which wait out buffers of their own in front of every sound.
TEST_F(SoundOutputTest, TheRunningServerIsReachedThroughItsOwnWay) {
    tone("t0001.wav", {440, 0.3, 44100, 1, {}});
    const auto from = capture_->sampleCount();
    output_.play("t0001.wav");
    ASSERT_TRUE(waitHeard(from)) << "not heard";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u)
        << "SDL's " << (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "(none)")
        << " driver played under " << testsupport::nameOf(testsupport::testSoundServer());
}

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
        const auto from = capture_->sampleCount();
        output_.play(path);
        ASSERT_TRUE(waitHeard(from));
        const auto heard = waitEnded(from);
        ASSERT_TRUE(heard);
        const auto recorded = capture_->samples();
        const auto sound = std::span(recorded).subspan(from + heard->begin, heard->length());
        EXPECT_NEAR(testsupport::audibleSeconds(sound, Rate), c.tone.seconds, 0.06);
        EXPECT_NEAR(testsupport::toneFrequency(sound, Rate), c.tone.frequency,
                    c.tone.frequency * 0.02);
    }
}

TEST_F(SoundOutputTest, ANewRequestCutsTheSoundPlayingAndStartsFromItsBeginning) {
    const auto first = tone("t0001.wav", {440, 2.0, 44100, 1, {}});
    const auto second = tone("t0002.wav", {880, 0.5, 44100, 1, {}});
    const auto from = capture_->sampleCount();
    output_.play(first);
    ASSERT_TRUE(waitHeard(from));
    std::this_thread::sleep_for(500ms);
    const auto asked = MonitorCapture::Clock::now();
    output_.play(second);
    const auto heard = waitEnded(from);
    ASSERT_TRUE(heard);
    // The second request comes about 0.5 s into the first tone; it is heard a device buffer or
    // two later. Wall-clock margins are wide for a busy machine: the fault they catch, a tone
    // not cut, plays 2 s.
    const double cutAt = playedBefore(from + heard->begin, asked) + 0.015;
    const auto recorded = capture_->samples();
    const auto sound = std::span(recorded).subspan(from + heard->begin, heard->length());
    EXPECT_NEAR(testsupport::audibleSeconds(sound, Rate), cutAt + 0.5, 0.25);

    // The first tone, then only the second, heard whole.
    const auto switched = testsupport::firstStepAbove(sound, Rate, 660);
    ASSERT_TRUE(switched) << "the second tone is not heard";
    for (const auto& step : testsupport::toneSteps(sound.subspan(*switched), Rate)) {
        EXPECT_GT(step.frequency, 660) << "the first tone is heard again at "
                                       << MonitorCapture::seconds(*switched + step.begin) << " s";
    }
    EXPECT_NEAR(testsupport::audibleSeconds(sound.first(*switched), Rate), cutAt, 0.25);
    EXPECT_LT(testsupport::audibleSeconds(sound.first(*switched), Rate), Uncut);
    // Measured on the sound alone, which a busy machine does not stretch.
    EXPECT_NEAR(testsupport::audibleSeconds(sound.subspan(*switched), Rate), 0.5, 0.04);
    EXPECT_NEAR(testsupport::toneFrequency(sound.last(Rate / 4), Rate), 880, 18);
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
        // Stems from the item-list file, made into a path the way a press does.
        {"stem holding a slash", soundPath("0001/x")},
        {"stem climbing out with ..", soundPath("/../t0001")},
        {"stem climbing out of the folder", soundPath("0001/../../playing")},
        {"stem of bytes that are no code page 932", soundPath("\x81\x7f\xa0\xfd\xff\x82")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        const auto cut = cutWith(c.path);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_TRUE(cut);
        EXPECT_LT(cut->first, Uncut);
        EXPECT_LT(cut->rest, 0.03);
    }
}

void SoundOutputTest::newerRequestGivesUpTheLoadOfAHugeFile(double hugeSpeed, double nextSpeed) {
    const std::string huge = "t0004.wav";
    testsupport::writeHugeWave(files_, huge);
    const auto next = tone("t0005.wav", {880, 0.5, 44100, 1, {}});
    tone("playing.wav", {440, 2.0, 44100, 1, {}});
    const auto from = capture_->sampleCount();
    output_.play("playing.wav");
    ASSERT_TRUE(waitHeard(from));
    std::this_thread::sleep_for(150ms);
    output_.play(huge, hugeSpeed);
    std::this_thread::sleep_for(20ms);
    const auto asked = MonitorCapture::Clock::now();
    output_.play(next, nextSpeed);
    // Waits for the newer tone itself, however late: reading the file whole took 3.6 s here
    // (19 s under AddressSanitizer).
    const auto nextSounds = [from](std::span<const std::int16_t> recorded) {
        const auto newest = std::min<std::size_t>(recorded.size() - from, Rate / 25);
        return testsupport::firstStepAbove(recorded.last(newest), Rate, 660).has_value();
    };
    ASSERT_TRUE(capture_->waitUntil(nextSounds, 30s)) << "the newer request is not heard";
    const auto heard = capture_->waitEnded(from, 300ms, 5s);
    ASSERT_TRUE(heard);
    const auto recorded = capture_->samples();
    const auto sound = std::span(recorded).subspan(from + heard->begin, heard->length());
    const auto nextBegins = testsupport::firstStepAbove(sound, Rate, 660);
    ASSERT_TRUE(nextBegins) << "the newer request is not heard";
    EXPECT_NEAR(testsupport::audibleSeconds(sound.subspan(*nextBegins), Rate), 0.5 / nextSpeed,
                0.04 / nextSpeed);
    EXPECT_NEAR(testsupport::toneFrequency(sound.last(Rate / 4), Rate), 880, 18);
    // Given up, the newer request is heard about as soon as any other: a few milliseconds, but
    // AddressSanitizer takes seconds to reserve and release the loader's 2 GiB.
    const double waited =
        std::chrono::duration<double>(capture_->timeOf(from + heard->begin + *nextBegins) - asked)
            .count();
    EXPECT_LT(waited, testsupport::UnderAddressSanitizer ? 10.0 : 0.5)
        << "the newer request is heard late";
    std::cout << "the newer request was heard " << waited << " s after it was made\n";
}

// A recording of 2 GiB takes seconds to read: a newer request given while it loads is heard
// straight after the sound the big one cut, not once the load is done.
TEST_F(SoundOutputTest, ANewerRequestGivesUpTheLoadOfAHugeFile) {
    newerRequestGivesUpTheLoadOfAHugeFile(1.0, 1.0);
}

// The same when both are slowed: the load is the same, the stretcher only follows it.
TEST_F(SoundOutputTest, ANewerSlowedRequestGivesUpTheLoadOfAHugeFileAskedSlowed) {
    newerRequestGivesUpTheLoadOfAHugeFile(0.75, 0.6);
}

// Each damaged file cuts the sound playing and is heard for as long as the sound it holds intact
// (none for most). Run under AddressSanitizer by scripts/test.
TEST_F(SoundOutputTest, MalformedWavesPlayWhatTheyHoldAndNoMore) {
    for (const auto& wave : testsupport::malformedWaves()) {
        SCOPED_TRACE(wave.name);
        const auto cut = cutWith(files_.write(wave.name + ".wav", wave.bytes));
        ASSERT_TRUE(cut);
        EXPECT_LT(cut->first, Uncut);
        // What a damaged file still holds intact is heard, and nothing more.
        EXPECT_NEAR(cut->rest, wave.audibleSeconds, 0.04);
    }
}

// Slower, the pitch kept: a 1 s tone lasts 1/speed as long at the same frequency.
TEST_F(SoundOutputTest, SlowedTonesKeepTheirPitchAndLastOneOverTheSpeed) {
    const struct {
        const char* name;
        Tone tone;
        double speed;
    } cases[] = {
        {"kopa0605/t0001.wav", {440, 1.0, 44100, 1, {}}, 0.75},
        {"kopa0605/t0001.wav", {440, 1.0, 44100, 1, {}}, 0.6},
        {"stereo 48 kHz.wav", {440, 1.0, 48000, 2, {"-b", "24"}}, 0.6},
        {"ima 16 kHz.wav", {440, 1.0, 16000, 1, {"-e", "ima-adpcm"}}, 0.75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.speed));
        const auto path = tone(c.name, c.tone);
        const auto from = capture_->sampleCount();
        output_.play(path, c.speed);
        ASSERT_TRUE(waitHeard(from));
        const auto heard = waitEnded(from);
        ASSERT_TRUE(heard);
        const auto recorded = capture_->samples();
        const auto sound = std::span(recorded).subspan(from + heard->begin, heard->length());
        const double wanted = c.tone.seconds / c.speed;
        EXPECT_NEAR(testsupport::audibleSeconds(sound, Rate), wanted, wanted * 0.03);
        EXPECT_NEAR(testsupport::toneFrequency(sound, Rate), 440, 440 * 0.02);
        // No step of it drifts off the pitch, as a stretcher that resampled would.
        for (const auto& step : testsupport::toneSteps(sound, Rate)) {
            EXPECT_NEAR(step.frequency, 440, 440 * 0.05)
                << "at " << MonitorCapture::seconds(step.begin) << " s";
        }
    }
}

// A press cuts a slowed sound as any other, and a slowed request cuts the sound playing.
TEST_F(SoundOutputTest, SlowedSoundsCutAndAreCutLikeAnyOther) {
    const auto next = tone("t0002.wav", {880, 0.5, 44100, 1, {}});
    const struct {
        const char* what;
        double speed;
        double playingSpeed;
    } cases[] = {
        {"a slowed request cuts a tone at full speed", 0.6, 1.0},
        {"a request at full speed cuts a slowed tone", 1.0, 0.75},
        {"a slowed request cuts a slowed tone", 0.75, 0.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto cut = cutWith(next, c.speed, c.playingSpeed);
        ASSERT_TRUE(cut);
        EXPECT_LT(cut->first, Uncut);
        EXPECT_NEAR(cut->rest, 0.5 / c.speed, 0.04 / c.speed);
    }
}

// Damaged files asked slower: the stretcher meets what the loader lets through, and plays what
// they hold intact, slowed, and no more. Run under AddressSanitizer by scripts/test.
TEST_F(SoundOutputTest, MalformedWavesAskedSlowerPlayWhatTheyHoldSlowed) {
    const double speed = SlowerSpeed;
    for (const auto& wave : testsupport::malformedWaves()) {
        SCOPED_TRACE(wave.name);
        const auto cut = cutWith(files_.write(wave.name + ".wav", wave.bytes), speed);
        ASSERT_TRUE(cut);
        EXPECT_LT(cut->first, Uncut);
        EXPECT_NEAR(cut->rest, wave.audibleSeconds / speed, 0.04 / speed);
    }
}

} // namespace
} // namespace hayakuchi
