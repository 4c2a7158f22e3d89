#pragma once

#include "tests/audio/tone_files.h"
#include "tests/support/child_process.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace hayakuchi::testsupport {

// The program under test, from the command line (CTest passes it; program_test_main.cpp).
const std::string& programUnderTest();

// A material folder whose item n (from 1) plays the n-th tone, as recordingPath("000n"); false when
// a recording could not be made.
bool writeMaterial(const ScratchFolder& folder, const std::vector<Tone>& recordings);

// The id of the running program's main window once it is shown; nothing when it did not appear
// within the timeout or the program ended first.
std::optional<std::string> waitForMainWindow(ChildProcess& program,
                                             std::chrono::milliseconds timeout);

// Gives the window the keyboard focus and presses Enter, as a user would.
void pressEnter(const std::string& window);

// Asks the window to close as a window manager does when the user closes it (WM_DELETE_WINDOW);
// false when the X server could not be reached.
bool requestClose(const std::string& window);

} // namespace hayakuchi::testsupport
