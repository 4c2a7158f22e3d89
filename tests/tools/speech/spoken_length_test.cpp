// Where speech starts and ends in a recording, against the recording's own background, and
// reading sox's 16-bit wave output.

#include "tests/support/scratch_folder.h"
#include "tests/tools/speech/room_sounds.h"
#include "tools/plumbing/child_process.h"
#include "tools/speech/recording.h"
#include "tools/speech/spoken_length.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace hayakuchi {
namespace {

using testsupport::Level;
using testsupport::mixedIn;
using testsupport::soxSound;

// Silence, a 220 Hz tone of the given share of full scale, silence; every channel alike. The
// tone swells and fades over 5 ms, as a voice does, rather than clicking on and off.
Recording toneBetweenSilences(int sampleRate, int channels, double before, double tone,
                              double after, double amplitude) {
    Recording recording{sampleRate, channels, {}};
    const auto frames = [&](double seconds) { return static_cast<int>(seconds * sampleRate); };
    const int toneFrames = frames(tone);
    const int rampFrames = std::min(frames(0.005), toneFrames / 2);
    const auto add = [&](double value) {
        for (int c = 0; c < channels; ++c)
            recording.samples.push_back(static_cast<std::int16_t>(std::lround(value)));
    };
    for (int f = 0; f < frames(before); ++f)
        add(0);
    for (int f = 0; f < toneFrames; ++f) {
        const int fromEdge = std::min(f, toneFrames - 1 - f);
        const double ramp = fromEdge >= rampFrames
                                ? 1
                                : (1 - std::cos(std::numbers::pi * fromEdge / rampFrames)) / 2;
        add(ramp * amplitude * 32767 * std::sin(2 * std::numbers::pi * 220 * f / sampleRate));
    }
    for (int f = 0; f < frames(after); ++f)
        add(0);
    return recording;
}

TEST(SpokenLength, AVoicedSoundBetweenSilencesAtAnyRateChannelsAndLevel) {
    const struct {
        int rate;
        int channels;
        double before, tone, after, amplitude;
    } cases[] = {
        {22050, 1, 0.5, 1.0, 0.7, 0.3},
        {44100, 2, 0.25, 2.0, 0.0, 0.3}, // stereo, no silence at the end
        {48000, 1, 0.3, 0.8, 0.3, 0.9},
        {16000, 1, 0.0, 0.6, 1.2, 0.05},
        {8000, 1, 0.4, 1.5, 0.4, 0.3},
        {22050, 1, 0.5, 1.0, 0.5, 0.005}, // −46 dBFS: quiet, but clean
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels, tone "
                                        << c.tone << " s at " << c.amplitude);
        const SpeechMeasurement measured = measureSpeech(
            toneBetweenSilences(c.rate, c.channels, c.before, c.tone, c.after, c.amplitude));
        EXPECT_FALSE(unmeasurableReason(measured));
        // Measured in 10 ms frames; the level is read over 30 ms.
        EXPECT_NEAR(measured.spokenSeconds, c.tone, 0.025);
        EXPECT_NEAR(static_cast<double>(measured.part.first) / c.rate, c.before, 0.015);
        EXPECT_EQ(measured.backgroundDbfs, SilenceFloorDbfs);
    }
}

TEST(SpokenLength, RecordingsTooShortToHoldSpeechAreNotMeasured) {
    for (std::size_t frames : {0, 1, 100, 1000, 5000}) {
        SCOPED_TRACE(frames);
        Recording recording{22050, 2, {}};
        for (std::size_t k = 0; k < frames * 2; ++k)
            recording.samples.push_back(static_cast<std::int16_t>(k % 7 * 3000));
        const SpeechMeasurement measured = measureSpeech(recording);
        EXPECT_EQ(measured.spokenSeconds, 0);
        EXPECT_TRUE(unmeasurableReason(measured));
    }
}

TEST(SpokenLength, ARecordingTrimmedToItsSpeechIsMeasuredWhole) {
    // Fast speech without a pause: only its first and last 20 ms are near silence.
    const Recording padded = testsupport::spokenSentence(
        "うけつけばんごうななひゃくななじゅういちばんのかたはまどぐちへどうぞ", 300, 0.5);
    const SpeechMeasurement reference = measureSpeech(padded);
    ASSERT_GT(reference.spokenSeconds, 2.0);
    const auto begin = padded.samples.begin();
    const Recording trimmed{padded.sampleRate,
                            1,
                            {begin + static_cast<std::ptrdiff_t>(reference.part.first),
                             begin + static_cast<std::ptrdiff_t>(reference.part.end)}};
    const SpeechMeasurement measured = measureSpeech(trimmed);
    EXPECT_FALSE(unmeasurableReason(measured));
    EXPECT_NEAR(measured.spokenSeconds, reference.spokenSeconds,
                std::max(0.05 * reference.spokenSeconds, 0.1));
}

// Espeak-ng's sentence with a second of silence at each end, and the same with the sounds of
// rooms mixed in: the spoken length stays that of the clean recording.
class RoomSounds : public testing::Test {
protected:
    // Made once for the suite: espeak-ng speaks the same every time.
    static const Recording& clean() {
        static const Recording speech =
            testsupport::spokenSentence("とうきょうの、にひゃくはちじゅうろくばんです", 175, 1.0);
        return speech;
    }

    // A noise as long as the recording, mixed in at an RMS level.
    static Recording withNoise(const std::vector<std::string>& synth, double dbfs) {
        return mixedIn(clean(), soxSound(clean().seconds() + 0.1, synth), dbfs, Level::Rms);
    }
};

TEST_F(RoomSounds, SpokenLengthHoldsAgainstNoiseHumAndNoisesBesideTheSpeech) {
    const SpeechMeasurement reference = measureSpeech(clean());
    ASSERT_FALSE(unmeasurableReason(reference));
    const double expected = reference.spokenSeconds;
    // The clean length agrees with sox's own trimming at 1% of full scale, which suits a
    // recording this clean: the rule measures the speech, not something of its own.
    testsupport::ScratchFolder scratch;
    const std::filesystem::path wave = scratch.path() / "clean.wav";
    writeWaveFile(wave, clean());
    const ProgramResult trimmed =
        runProgram({"sox", wave.string(), "-n", "silence", "1", "0.05", "1%", "reverse", "silence",
                    "1", "0.05", "1%", "reverse", "stat"});
    const std::size_t soxLength = trimmed.output.find("Length (seconds):");
    ASSERT_NE(soxLength, std::string::npos) << trimmed.output;
    EXPECT_NEAR(expected, std::stod(trimmed.output.substr(soxLength + 17)), 0.1);

    std::vector<std::pair<std::string, Recording>> cases;
    const struct {
        std::string name;
        std::vector<std::string> synth;
        std::vector<int> levels; // RMS, dBFS
    } noises[] = {
        {"pink noise", {"pinknoise"}, {-44, -38, -34, -30}},
        {"fan (brown noise)", {"brownnoise"}, {-43, -35, -30}},
        {"50 Hz hum", {"sine", "50"}, {-45, -35, -30}},
        {"60 Hz hum", {"sine", "60"}, {-45, -35, -30}},
    };
    for (const auto& noise : noises)
        for (int level : noise.levels)
            cases.emplace_back(noise.name + " " + std::to_string(level) + " dBFS",
                               withNoise(noise.synth, level));

    // Sounds 0.3 s before the speech starts or after it ends.
    const struct {
        std::string name;
        Recording sound;
        double dbfs;
        Level level;
    } beside[] = {
        // An in-breath: noise shaped by the mouth, swelling and fading.
        {"breath",
         soxSound(0.4, {"pinknoise", "sinc", "500-5000", "fade", "q", "0.15", "0.4", "0.2"}), -30,
         Level::Rms},
        {"click", soxSound(0.004, {"whitenoise", "fade", "0", "0.004", "0.003"}), -6, Level::Peak},
        // A chair knocked or shifted: a low thud dying away.
        {"chair", soxSound(0.2, {"brownnoise", "sinc", "-400", "fade", "0", "0.2", "0.18"}), -10,
         Level::Peak},
    };
    const auto gap = static_cast<std::ptrdiff_t>(0.3 * clean().sampleRate);
    for (const auto& noise : beside) {
        const auto length = static_cast<std::ptrdiff_t>(noise.sound.samples.size());
        cases.emplace_back(
            noise.name + " before",
            mixedIn(clean(), noise.sound, noise.dbfs, noise.level,
                    static_cast<std::ptrdiff_t>(reference.part.first) - gap - length));
        cases.emplace_back(noise.name + " after",
                           mixedIn(clean(), noise.sound, noise.dbfs, noise.level,
                                   static_cast<std::ptrdiff_t>(reference.part.end) + gap));
    }

    for (int peak : {-1, -6, -20, -30, -36, -40})
        cases.emplace_back("speech peak " + std::to_string(peak) + " dBFS",
                           testsupport::withPeak(clean(), peak));

    const double tolerance = std::max(0.05 * expected, 0.1);
    for (const auto& [name, recording] : cases) {
        SCOPED_TRACE(name);
        const SpeechMeasurement measured = measureSpeech(recording);
        EXPECT_FALSE(unmeasurableReason(measured)) << *unmeasurableReason(measured);
        EXPECT_NEAR(measured.spokenSeconds, expected, tolerance);
    }
}

TEST_F(RoomSounds, TheBackgroundIsTheNoiseAboveTheHum) {
    // Pink noise loses little below 150 Hz; the level is what its quietest tenth stays under.
    for (double level : {-50.0, -40.0, -30.0}) {
        const SpeechMeasurement measured = measureSpeech(withNoise({"pinknoise"}, level));
        EXPECT_NEAR(measured.backgroundDbfs, level - 3, 2) << level;
    }
    // Hum is filtered out before measuring: 30 dB of it leaves a background far below.
    EXPECT_LT(measureSpeech(withNoise({"sine", "50"}, -30)).backgroundDbfs, -60);
    EXPECT_EQ(measureSpeech(clean()).backgroundDbfs, SilenceFloorDbfs);
}

TEST_F(RoomSounds, SpeechTooCloseToItsBackgroundIsNotMeasured) {
    for (double level : {-20.0, -15.0, -10.0}) {
        SCOPED_TRACE(level);
        const SpeechMeasurement measured = measureSpeech(withNoise({"pinknoise"}, level));
        EXPECT_LT(measured.contrastDb(), LeastContrastDb);
        EXPECT_EQ(measured.spokenSeconds, 0);
        const std::string expected =
            "speech only " + std::to_string(static_cast<int>(std::floor(measured.contrastDb()))) +
            " dB above the background (\u2212" +
            std::to_string(-std::lround(measured.backgroundDbfs)) + " dBFS)";
        EXPECT_EQ(unmeasurableReason(measured).value_or(""), expected);
    }

    Recording silent{22050, 1, std::vector<std::int16_t>(22050, 0)};
    EXPECT_EQ(unmeasurableReason(measureSpeech(silent)).value_or(""), "it is silent");
    // A click in silence and a breath are loud enough, but nothing in them has a voice's pitch.
    const Recording click = soxSound(0.004, {"whitenoise", "fade", "0", "0.004", "0.003"});
    const Recording breath =
        soxSound(0.4, {"pinknoise", "sinc", "500-5000", "fade", "q", "0.15", "0.4", "0.2"});
    for (const Recording& noise : {mixedIn(silent, click, -6, Level::Peak, 10000),
                                   mixedIn(silent, breath, -20, Level::Rms, 5000)})
        EXPECT_EQ(unmeasurableReason(measureSpeech(noise)).value_or(""),
                  "no speech stands out from the background (\u221296 dBFS)");
}

TEST(RecordingFromWave, ReadsSoxPipeOutputWhoseDataLengthIsUnknown) {
    const Recording recording = toneBetweenSilences(8000, 2, 0.01, 0.02, 0.01, 0.5);
    std::string bytes = waveFileBytes(recording);
    // sox writing to a pipe cannot know the length; its header claims the most there can be.
    bytes.replace(40, 4, "\xff\xff\xff\x7f");
    bytes += "\x01"; // half a sample at the end is dropped
    const Recording back = recordingFromWave(bytes);
    EXPECT_EQ(back.sampleRate, 8000);
    EXPECT_EQ(back.channels, 2);
    EXPECT_EQ(back.samples, recording.samples);

    for (std::string bad : {std::string("RIFF"), std::string("not a wave file at all"),
                            waveFileBytes(recording).replace(34, 1, "\x08")}) // 8-bit
        EXPECT_THROW(recordingFromWave(bad), UnreadableRecording);
}

} // namespace
} // namespace hayakuchi
