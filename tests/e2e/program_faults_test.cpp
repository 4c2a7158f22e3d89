// The real program on the test X server while the desktop misbehaves around it: the sound server
// going away during a sound and coming back, the sound server missing at start, the window closed
// during a sound, while the sound server hangs, or as soon as it shows. Each test runs in a process
// of its own, as the environment it hands the program points at a sound server (or sink) of its
// own.

#include "app/exit_deadline.h"
#include "tests/audio/monitor_capture.h"
#include "tests/audio/sound_server.h"
#include "tests/audio/tone_analysis.h"
#include "tests/audio/tone_files.h"
#include "tests/e2e/drill_session.h"
#include "tests/support/child_process.h"
#include "tools/plumbing/whole_file.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <thread>

namespace hayakuchi {
namespace {

using namespace std::chrono_literals;
using testsupport::ChildProcess;
using testsupport::MonitorCapture;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The drill in a folder of two items: a long 440 Hz first one, still playing when something
// happens around it, and a short 880 Hz second one that the next press plays.
class ProgramFaults : public testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "DISPLAY is not set; scripts/test starts Xvfb";
        }
        ASSERT_FALSE(material_.path().empty());
        ASSERT_TRUE(testsupport::writeMaterial(
            material_, {{440, 4.0, 44100, 1, {}}, {880, 1.0, 44100, 1, {}}}));
        std::filesystem::current_path(material_.path());
    }

    void TearDown() override {
        if (HasFailure())
            std::cout << "the program's output:\n" << programOutput() << '\n';
    }

    // Starts the program and waits for its window; the window's id, or nothing.
    std::optional<std::string> startProgram() {
        running_.emplace(std::vector<std::string>{testsupport::programUnderTest()}, false,
                         material_.file("program.log"));
        const auto started = Clock::now();
        auto window = testsupport::waitForMainWindow(*running_, 10000ms);
        std::cout << "window shown after " << secondsSince(started) << " s\n";
        return window;
    }

    // What the program wrote on stderr; empty while it has written nothing.
    std::string programOutput() const {
        try {
            return readWholeFile(material_.file("program.log"));
        } catch (const std::runtime_error&) {
            return "";
        }
    }

    bool forcedByTheExitDeadline() const {
        return programOutput().find(ExitDeadlineMessage) != std::string::npos;
    }

    bool stillRunning() { return running_ && running_->started() && !running_->waitFor(0ms); }

    // Presses play next and checks that the second item is heard whole: its frequency tells that
    // the earlier press was not lost, its length that nothing of the first item came back.
    void expectSecondItemHeard(const std::string& window, const std::string& sink) {
        MonitorCapture capture(sink);
        ASSERT_TRUE(capture.waitLive(5s));
        const auto from = capture.sampleCount();
        const auto pressed = Clock::now();
        testsupport::pressEnter(window);
        // A device opened afresh on a null sink is first pulled about two seconds later.
        const auto heard = capture.waitEnded(from, 300ms, 8s);
        ASSERT_TRUE(heard) << "a press once the sound server answers is not heard";
        std::cout
            << "heard "
            << std::chrono::duration<double>(capture.timeOf(from + heard->begin) - pressed).count()
            << " s after the press\n";
        const auto recorded = capture.samples();
        const auto sound = std::span(recorded).subspan(from + heard->begin, heard->length());
        EXPECT_NEAR(testsupport::toneFrequency(sound, MonitorCapture::Rate), 880, 18);
        EXPECT_NEAR(testsupport::audibleSeconds(sound, MonitorCapture::Rate), 1.0, 0.15);
    }

    // Presses play next and waits until the first item is heard on the sink.
    void hearFirstItem(const std::string& window, const std::string& sink) {
        MonitorCapture capture(sink);
        ASSERT_TRUE(capture.waitLive(5s));
        testsupport::pressEnter(window);
        ASSERT_TRUE(capture.waitHeard(0, 8s)) << "the first item is not heard";
    }

    // Asks the window to close as a user does; how long the program took to end, or nothing
    // when it had not ended within 10 s. A close request is a close event: the program ends
    // normally, where a broken connection to the X server would end it with a failure.
    std::optional<double> closeWindow(const std::string& window) {
        const auto asked = Clock::now();
        if (!testsupport::requestClose(window)) {
            ADD_FAILURE() << "no X server to send the close request to";
            return std::nullopt;
        }
        const auto status = running_->waitFor(10000ms);
        const auto took = secondsSince(asked);
        std::cout << "ended " << took << " s after the close request\n";
        if (!status) {
            ADD_FAILURE() << "the program still runs 10 s after its window was closed";
            return std::nullopt;
        }
        EXPECT_EQ(*status, 0) << "the program did not end normally";
        return took;
    }

    testsupport::ScratchFolder material_;
    std::optional<ChildProcess> running_;
};

// The sound server (all of its processes) stopped in the middle of the first item and started
// again: the next press is heard, and the program still ends by itself when closed.
TEST_F(ProgramFaults, APressAfterTheSoundServerCameBackIsHeard) {
    testsupport::PrivateSoundServer server(material_.path());
    ASSERT_TRUE(server.start()) << testsupport::nameOf(server.kind()) << " did not start";
    const auto window = startProgram();
    ASSERT_TRUE(window) << "the main window did not appear";
    ASSERT_NO_FATAL_FAILURE(hearFirstItem(*window, testsupport::PrivateSoundServer::Sink));
    std::this_thread::sleep_for(300ms);
    server.stop();
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(stillRunning()) << "the program ended when the sound server went away";
    ASSERT_TRUE(server.start()) << testsupport::nameOf(server.kind()) << " did not start again";
    expectSecondItemHeard(*window, testsupport::PrivateSoundServer::Sink);
    ASSERT_TRUE(stillRunning());
    const auto took = closeWindow(*window);
    ASSERT_TRUE(took);
    EXPECT_LT(*took, 2.0);
    EXPECT_FALSE(forcedByTheExitDeadline()) << "the sound output did not let go by itself";
}

TEST_F(ProgramFaults, WithoutASoundServerAtStartTheWindowComesUpAndALaterOneIsUsed) {
    testsupport::PrivateSoundServer server(material_.path()); // not started yet
    const auto window = startProgram();
    ASSERT_TRUE(window) << "the main window did not appear without a sound server";
    // The first item, unheard; the window must take the press all the same.
    testsupport::pressEnter(*window);
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(stillRunning()) << "the program ended without a sound server";
    ASSERT_TRUE(server.start()) << testsupport::nameOf(server.kind()) << " did not start";
    expectSecondItemHeard(*window, testsupport::PrivateSoundServer::Sink);
    EXPECT_TRUE(stillRunning());
    // Without a sound device the program is silent: nothing on the console either.
    EXPECT_EQ(programOutput(), "");
}

TEST_F(ProgramFaults, ClosingTheWindowDuringASoundEndsTheProgramPromptly) {
    testsupport::PrivateSink sink; // the program inherits it as its default output
    ASSERT_FALSE(sink.name().empty()) << "no sound server: run scripts/test";
    const auto window = startProgram();
    ASSERT_TRUE(window) << "the main window did not appear";
    ASSERT_NO_FATAL_FAILURE(hearFirstItem(*window, sink.name()));
    std::this_thread::sleep_for(300ms);

    const auto took = closeWindow(*window);
    ASSERT_TRUE(took);
    // The window goes at once; the process must follow before the user could start the program
    // again, and must not wait for the rest of the recording (over 3 s here). It takes about
    // 0.1 s; the limit leaves room for a busy machine. A teardown that waited for the sound
    // would be cut by the exit deadline after 1 s, within that limit, so the deadline must not
    // have been what ended it.
    EXPECT_LT(*took, 2.0);
    EXPECT_FALSE(forcedByTheExitDeadline()) << "the sound output did not let go by itself";
}

TEST_F(ProgramFaults, ClosingTheWindowWhileTheSoundServerHangsEndsTheProgram) {
    testsupport::PrivateSoundServer server(material_.path());
    ASSERT_TRUE(server.start()) << testsupport::nameOf(server.kind()) << " did not start";
    const auto window = startProgram();
    ASSERT_TRUE(window) << "the main window did not appear";
    ASSERT_NO_FATAL_FAILURE(hearFirstItem(*window, testsupport::PrivateSoundServer::Sink));
    // The server answers nothing from here on; letting go of the stream must not wait for it.
    server.freeze();
    std::this_thread::sleep_for(300ms);
    const auto took = closeWindow(*window);
    server.thaw();
    ASSERT_TRUE(took);
    // The program would give the sound output a second to let go, then end all the same; the
    // servers' own streams let go at once.
    EXPECT_LT(*took, 3.0);
    EXPECT_FALSE(forcedByTheExitDeadline()) << "the sound output waited for a hanging server";
}

TEST_F(ProgramFaults, ClosingTheWindowAsSoonAsItShowsEndsTheProgram) {
    testsupport::PrivateSink sink; // a sink of its own that nothing else keeps busy
    ASSERT_FALSE(sink.name().empty()) << "no sound server: run scripts/test";
    const auto window = startProgram();
    ASSERT_TRUE(window) << "the main window did not appear";
    // The sound output is still starting. Closing a sound device lets go only once the sound
    // server has first pulled it, which a sink idle until then does up to about 2 s after the
    // device opened; the program waits for that a second at most.
    const auto took = closeWindow(*window);
    ASSERT_TRUE(took);
    EXPECT_LT(*took, 3.0);
}

} // namespace
} // namespace hayakuchi
