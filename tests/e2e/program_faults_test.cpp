// The real program on the test X server while the desktop misbehaves around it: the sound server
// going away during a sound and coming back, the sound server missing at start, the window closed
// during a sound, while the sound server hangs, or as soon as it shows. Each test runs in a process
// of its own, as the environment it hands the program points at a sound server (or sink) of its
// own.

#include "app/exit_deadline.h"
#include "tests/audio/child_process.h"
#include "tests/audio/monitor_capture.h"
#include "tests/audio/scratch_files.h"
#include "tests/audio/sound_server.h"
#include "tests/audio/tone_analysis.h"
#include "tests/e2e/drill_session.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <thread>

namespace hayakuchi {
namespace {

using namespace std::chrono_literals;
using testsupport::ChildProcess;
using testsupport::MonitorCapture;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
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
        ASSERT_FALSE(material.path().empty());
        ASSERT_TRUE(testsupport::write_material(material,
                                            {{440, 4.0, 44100, 1, {}}, {880, 1.0, 44100, 1, {}}}));
        std::filesystem::current_path(material.path());
    }

    void TearDown() override {
        if (HasFailure()) {
            std::ifstream log(material.file("program.log"));
            std::cout << "the program's output:\n" << log.rdbuf() << '\n';
        }
    }

    // Starts the program and waits for its window; the window's id, or nothing.
    std::optional<std::string> start_program() {
        running.emplace(std::vector<std::string>{testsupport::program_under_test()}, false,
                        material.file("program.log"));
        const auto started = Clock::now();
        auto window = testsupport::wait_for_main_window(*running, 10000ms);
        std::cout << "window shown after " << seconds_since(started) << " s\n";
        return window;
    }

    // What the program wrote on stdout and stderr.
    std::string programOutput() const {
        std::ifstream log(material.file("program.log"));
        return {std::istreambuf_iterator<char>(log), {}};
    }

    bool forcedByTheExitDeadline() const {
        return programOutput().find(ExitDeadlineMessage) != std::string::npos;
    }

    bool still_running() { return running && running->started() && !running->wait_for(0ms); }

    // Presses play next and checks that the second item is heard whole: its frequency tells that
    // the earlier press was not lost, its length that nothing of the first item came back.
    void expect_second_item_heard(const std::string& window, const std::string& sink) {
        MonitorCapture capture(sink);
        ASSERT_TRUE(capture.wait_live(5s));
        const auto from = capture.sample_count();
        const auto pressed = Clock::now();
        testsupport::press_enter(window);
        // A device opened afresh on a null sink is first pulled about two seconds later.
        const auto heard = capture.wait_ended(from, 300ms, 8s);
        ASSERT_TRUE(heard) << "a press once the sound server answers is not heard";
        std::cout
            << "heard "
            << std::chrono::duration<double>(capture.time_of(from + heard->begin) - pressed).count()
            << " s after the press\n";
        const auto recorded = capture.samples();
        const auto sound = std::span(recorded).subspan(from + heard->begin, heard->length());
        EXPECT_NEAR(testsupport::tone_frequency(sound, MonitorCapture::rate), 880, 18);
        EXPECT_NEAR(testsupport::audible_seconds(sound, MonitorCapture::rate), 1.0, 0.15);
    }

    // Presses play next and waits until the first item is heard on the sink.
    void hear_first_item(const std::string& window, const std::string& sink) {
        MonitorCapture capture(sink);
        ASSERT_TRUE(capture.wait_live(5s));
        testsupport::press_enter(window);
        ASSERT_TRUE(capture.wait_heard(0, 8s)) << "the first item is not heard";
    }

    // Asks the window to close as a user does; how long the program took to end, or nothing
    // when it had not ended within 10 s. A close request is a close event: the program ends
    // normally, where a broken connection to the X server would end it with a failure.
    std::optional<double> close_window(const std::string& window) {
        const auto asked = Clock::now();
        if (!testsupport::request_close(window)) {
            ADD_FAILURE() << "no X server to send the close request to";
            return std::nullopt;
        }
        const auto status = running->wait_for(10000ms);
        const auto took = seconds_since(asked);
        std::cout << "ended " << took << " s after the close request\n";
        if (!status) {
            ADD_FAILURE() << "the program still runs 10 s after its window was closed";
            return std::nullopt;
        }
        EXPECT_EQ(*status, 0) << "the program did not end normally";
        return took;
    }

    testsupport::ScratchFolder material;
    std::optional<ChildProcess> running;
};

TEST_F(ProgramFaults, APressAfterTheSoundServerCameBackIsHeard) {
    testsupport::PrivateSoundServer server(material.path());
    ASSERT_TRUE(server.start()) << "pulseaudio did not start";
    const auto window = start_program();
    ASSERT_TRUE(window) << "the main window did not appear";
    ASSERT_NO_FATAL_FAILURE(hear_first_item(*window, testsupport::PrivateSoundServer::sink));
    std::this_thread::sleep_for(300ms);
    server.stop();
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(still_running()) << "the program ended when the sound server went away";
    ASSERT_TRUE(server.start()) << "pulseaudio did not start again";
    expect_second_item_heard(*window, testsupport::PrivateSoundServer::sink);
    EXPECT_TRUE(still_running());
}

TEST_F(ProgramFaults, WithoutASoundServerAtStartTheWindowComesUpAndALaterOneIsUsed) {
    testsupport::PrivateSoundServer server(material.path()); // not started yet
    const auto window = start_program();
    ASSERT_TRUE(window) << "the main window did not appear without a sound server";
    // The first item, unheard; the window must take the press all the same.
    testsupport::press_enter(*window);
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(still_running()) << "the program ended without a sound server";
    ASSERT_TRUE(server.start()) << "pulseaudio did not start";
    expect_second_item_heard(*window, testsupport::PrivateSoundServer::sink);
    EXPECT_TRUE(still_running());
    // Without a sound device the program is silent: nothing on the console either.
    EXPECT_EQ(programOutput(), "");
}

TEST_F(ProgramFaults, ClosingTheWindowDuringASoundEndsTheProgramPromptly) {
    testsupport::PrivateSink sink; // the program inherits it as its default output
    ASSERT_FALSE(sink.name().empty()) << "no sound server: run scripts/test";
    const auto window = start_program();
    ASSERT_TRUE(window) << "the main window did not appear";
    ASSERT_NO_FATAL_FAILURE(hear_first_item(*window, sink.name()));
    std::this_thread::sleep_for(300ms);

    const auto took = close_window(*window);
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
    testsupport::PrivateSoundServer server(material.path());
    ASSERT_TRUE(server.start()) << "pulseaudio did not start";
    const auto window = start_program();
    ASSERT_TRUE(window) << "the main window did not appear";
    ASSERT_NO_FATAL_FAILURE(hear_first_item(*window, testsupport::PrivateSoundServer::sink));
    // Letting go of the sound device then waits for an answer that never comes.
    server.freeze();
    std::this_thread::sleep_for(300ms);
    const auto took = close_window(*window);
    server.thaw();
    ASSERT_TRUE(took);
    // The program gives the sound output a second to let go, then ends all the same, and says so.
    EXPECT_LT(*took, 3.0);
    EXPECT_TRUE(forcedByTheExitDeadline()) << "the sound output let go of a hanging server";
}

TEST_F(ProgramFaults, ClosingTheWindowAsSoonAsItShowsEndsTheProgram) {
    testsupport::PrivateSink sink; // a sink of its own that nothing else keeps busy
    ASSERT_FALSE(sink.name().empty()) << "no sound server: run scripts/test";
    const auto window = start_program();
    ASSERT_TRUE(window) << "the main window did not appear";
    // The sound output is still starting. Closing a sound device lets go only once the sound
    // server has first pulled it, which a sink idle until then does up to about 2 s after the
    // device opened; the program waits for that a second at most.
    const auto took = close_window(*window);
    ASSERT_TRUE(took);
    EXPECT_LT(*took, 3.0);
}

} // namespace
} // namespace hayakuchi
