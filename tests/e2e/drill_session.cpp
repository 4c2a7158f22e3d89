/*
 * Drives the program from outside: writes the folder of items it plays, finds its window, then
 * sends that window key presses or a close request. Searching and key presses go through xdotool,
 * while the close request goes straight over Xlib. The window id passes between the steps as the
 * decimal text xdotool prints.
 */
#include "tests/e2e/drill_session.h"

#include "core/material_layout.h"

#include <X11/Xlib.h>
#include <filesystem>
#include <fstream>

namespace hayakuchi::testsupport {

bool writeMaterial(const ScratchFolder& folder, const std::vector<Tone>& recordings) {
    std::filesystem::create_directory(folder.path() / SoundFolderName);
    std::ofstream items(folder.file(std::string(ItemListFileName)), std::ios::binary);
    for (std::size_t n = 1; n <= recordings.size(); ++n) {
        // Pads to four digits, so item 7 gets the stem 0007; this holds up to 9999 recordings.
        const auto stem = std::string(4 - std::to_string(n).size(), '0') + std::to_string(n);
        if (makeTone(folder, recordingPath(stem), recordings[n - 1]).empty()) {
            return false;
        }
        items << n << ',' << stem << ",item " << n << ",11,3,7.5\r\n";
    }
    return items.good();
}

std::optional<std::string> waitForMainWindow(ChildProcess& program,
                                             std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        const auto found =
            ChildProcess::outputOf({"xdotool", "search", "--onlyvisible", "--pid",
                                    std::to_string(program.pid()), "--name", "^早口音声体験$"});
        // xdotool prints one id per line; the first match is taken.
        if (found && !found->empty()) {
            return found->substr(0, found->find('\n'));
        }
        // Serves as the pause between searches and ends the wait early once the program has
        // exited.
        if (program.waitFor(std::chrono::milliseconds(50))) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void pressEnter(const std::string& window) {
    ChildProcess::run({"xdotool", "windowfocus", "--sync", window});
    ChildProcess::run({"xdotool", "key", "--clearmodifiers", "Return"});
}

bool requestClose(const std::string& window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    const auto id = static_cast<Window>(std::stoul(window));
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = id;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the X server delivers to the client that created the window. A
    // nonzero result does not prove that the window got the event.
    const bool sent = XSendEvent(display, id, False, NoEventMask, &close) != 0;
    XCloseDisplay(display); // sends it
    return sent;
}

} // namespace hayakuchi::testsupport
