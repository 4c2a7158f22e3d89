// The one step both makers measure a recording by, and how it names what it cannot use.

#include "tests/support/scratch_folder.h"
#include "tests/tools/speech/room_sounds.h"
#include "tools/plumbing/whole_file.h"
#include "tools/speech/measured_recording.h"

#include <gtest/gtest.h>

namespace hayakuchi {
namespace {

TEST(MeasuredRecording, SpeechIsMeasuredAndWhatCannotBeUsedIsNamedWithTheReason) {
    testsupport::ScratchFolder scratch;
    const Recording spoken =
        testsupport::spokenSentence("へやばんごうは、さんびゃくです", 175, 0.5);
    const std::filesystem::path speech = scratch.path() / "speech.wav";
    writeWaveFile(speech, spoken);
    const MeasuredRecording measured = measuredRecording(speech, "the recording speech.wav");
    EXPECT_EQ(measured.recording.samples, spoken.samples);
    EXPECT_EQ(measured.speech.spokenSeconds, measureSpeech(spoken).spokenSeconds);
    EXPECT_GT(measured.speech.spokenSeconds, 0.5);

    const std::filesystem::path silent = scratch.path() / "silent.wav";
    writeWaveFile(silent, Recording{22050, 1, std::vector<std::int16_t>(22050, 0)});
    // sox names the file in its complaint; a terminal would act on the escape in this name.
    const std::filesystem::path junk = scratch.path() / "junk\x1b[2J.wav";
    writeWholeFile(junk, "not a recording");
    const struct {
        std::filesystem::path file;
        std::string named;
        std::string reasonStart;
    } unusable[] = {
        {silent, "silent.wav", "cannot measure silent.wav: it is silent"},
        {junk, "junk.wav", "sox cannot read junk.wav: "},
    };
    for (const auto& c : unusable) {
        try {
            measuredRecording(c.file, c.named);
            ADD_FAILURE() << c.file << " was measured";
        } catch (const UnusableRecording& failure) {
            const std::string reason = failure.what();
            EXPECT_TRUE(reason.starts_with(c.reasonStart)) << reason;
            EXPECT_EQ(reason.find('\x1b'), std::string::npos) << reason;
        }
    }
}

} // namespace
} // namespace hayakuchi
