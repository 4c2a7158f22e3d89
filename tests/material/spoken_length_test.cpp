// Trimming the silence at both ends of a recording, and reading sox's 16-bit wave output.

#include "tools/material/recording.h"
#include "tools/material/spoken_length.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace hayakuchi {
namespace {

// Silence, a tone of the given share of full scale, silence; every channel alike.
Recording toneBetweenSilences(int sampleRate, int channels, double before, double tone,
                              double after, double amplitude) {
    Recording recording{sampleRate, channels, {}};
    const auto frames = [&](double seconds) { return static_cast<int>(seconds * sampleRate); };
    const auto addFrames = [&](int count, double level, int phaseFrom) {
        for (int f = 0; f < count; ++f) {
            const double value =
                level * 32767 * std::sin(2 * std::numbers::pi * 220 * (phaseFrom + f) / sampleRate);
            for (int c = 0; c < channels; ++c)
                recording.samples.push_back(static_cast<std::int16_t>(std::lround(value)));
        }
    };
    addFrames(frames(before), 0, 0);
    addFrames(frames(tone), amplitude, 0);
    addFrames(frames(after), 0, 0);
    return recording;
}

TEST(SpokenLength, TrimsTheSilenceAtBothEnds) {
    const struct {
        int rate;
        int channels;
        double before, tone, after, amplitude;
        double spoken; // expected; 0 for no speech
    } cases[] = {
        {22050, 1, 0.5, 1.0, 0.7, 0.3, 1.0},
        {44100, 2, 0.25, 2.0, 0.0, 0.3, 2.0}, // stereo, no silence at the end
        {16000, 1, 0.0, 0.6, 1.2, 0.05, 0.6},
        {22050, 1, 0.5, 1.0, 0.5, 0.005, 0}, // quieter than 1% of full scale: silence
        {22050, 1, 0.5, 0.03, 0.5, 0.3, 0},  // shorter than 50 ms: a click, not speech
        {22050, 1, 1.0, 0.0, 0.0, 0.0, 0},   // nothing at all
    };
    for (const auto& c : cases) {
        const Recording recording =
            toneBetweenSilences(c.rate, c.channels, c.before, c.tone, c.after, c.amplitude);
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels, tone "
                                        << c.tone << " s at " << c.amplitude);
        // The loudness window (20 ms) reaches the threshold a little after the tone starts and
        // holds it a little after it ends.
        EXPECT_NEAR(spokenSeconds(recording), c.spoken, 0.02);
    }
}

TEST(SpokenLength, PartStartsWhereTheSpeechDoes) {
    const Recording recording = toneBetweenSilences(10000, 1, 0.5, 1.0, 0.5, 0.3);
    const SpokenPart part = findSpokenPart(recording);
    EXPECT_NEAR(static_cast<double>(part.first), 5000, 100);
    EXPECT_NEAR(static_cast<double>(part.end), 15000, 200);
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
