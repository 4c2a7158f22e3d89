// The real program on the test X server and sound server: Enter pressed twice, 0.5 s apart, is
// heard as the first item cut off by the second.

#include "tests/audio/monitor_capture.h"
#include "tests/audio/sound_server.h"
#include "tests/audio/tone_analysis.h"
#include "tests/audio/tone_files.h"
#include "tests/e2e/drill_session.h"
#include "tests/support/child_process.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <thread>

namespace hayakuchi {
namespace {

using namespace std::chrono_literals;
using testsupport::ChildProcess;
using testsupport::MonitorCapture;
constexpr int Rate = MonitorCapture::Rate;

TEST(PressCutsSound, EnterTwiceIsHeardAsTheFirstItemCutOffByTheSecond) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "DISPLAY is not set; scripts/test starts Xvfb";
    testsupport::ScratchFolder material;
    ASSERT_FALSE(material.path().empty());
    ASSERT_TRUE(
        testsupport::writeMaterial(material, {{440, 2.0, 44100, 1, {}}, {880, 1.0, 44100, 1, {}}}));

    testsupport::PrivateSink sink; // the program inherits it as its default output
    ASSERT_FALSE(sink.name().empty()) << "no sound server: run scripts/test";
    MonitorCapture capture(sink.name());
    ASSERT_TRUE(capture.waitLive(5s));

    std::filesystem::current_path(material.path());
    ChildProcess running({testsupport::programUnderTest()}, false, material.file("program.log"));
    ASSERT_TRUE(running.started());
    const auto window = testsupport::waitForMainWindow(running, 10s);
    ASSERT_TRUE(window) << "the main window did not appear";

    const auto from = capture.sampleCount();
    testsupport::pressEnter(*window);
    // A sound device opened at start may take a moment before it first plays; the cut is
    // timed from when the first item is heard.
    ASSERT_TRUE(capture.waitHeard(from, 5s)) << "the first item is not heard";
    std::this_thread::sleep_for(500ms);
    testsupport::pressEnter(*window);
    const auto heard = capture.waitEnded(from, 300ms, 5s);
    running.stop();
    ASSERT_TRUE(heard);

    const auto recorded = capture.samples();
    const auto all = std::span(recorded).subspan(from);
    const auto sound = all.subspan(heard->begin, heard->length());
    std::cout << "heard " << MonitorCapture::seconds(sound.size()) << " s in "
              << testsupport::audibleStretches(sound).size() << " stretch(es)\n";
    // About 0.5 s of the first item (plus the time the second press takes, which a busy machine
    // stretches), then the whole of the second, with no gap and nothing of the first after it.
    // Measured on the sound: a first item not cut plays its 2 s.
    EXPECT_EQ(testsupport::audibleStretches(sound).size(), 1u) << "a gap between the two items";
    const auto second = testsupport::firstStepAbove(sound, Rate, 660);
    ASSERT_TRUE(second) << "the second item is not heard";
    const double firstSeconds = testsupport::audibleSeconds(sound.first(*second), Rate);
    std::cout << "the first item was cut after " << firstSeconds << " s\n";
    EXPECT_GT(firstSeconds, 0.4) << "the first item was cut before the second press";
    EXPECT_LT(firstSeconds, 1.6) << "the first item was not cut";
    EXPECT_NEAR(testsupport::audibleSeconds(sound.subspan(*second), Rate), 1.0, 0.06);
    EXPECT_NEAR(testsupport::toneFrequency(sound.first(Rate * 4 / 10), Rate), 440, 10);
    EXPECT_NEAR(testsupport::toneFrequency(sound.last(Rate * 9 / 10), Rate), 880, 18);
}

} // namespace
} // namespace hayakuchi
