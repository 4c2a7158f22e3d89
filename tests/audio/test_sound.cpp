// hayakuchi-test-sound serve ARRANGEMENT FOLDER
// hayakuchi-test-sound record SINK RATE
// The tests' sound server and its recorder for the shell scripts, so that a server is started and
// a sink recorded one way, the C++ tests' own: scripts/lib/services.sh starts the shared server
// with `serve` (a PrivateSoundServer), and the shell tests record with `record`
// (hk_record_sink; sinkRecorderCommand).
//
// serve starts the arrangement (pulseaudio, pipewire-pulse, pipewire) in FOLDER, then prints the
// environment its clients need as shell commands, ending with the line "# ready", and runs until
// SIGTERM or SIGINT, when it stops every process it started. Should the server not start, it
// says why on stderr and ends with 1.
// record runs the recorder of SINK on the server HAYAKUCHI_TEST_SERVER names: raw mono signed
// 16-bit little-endian samples at RATE on stdout, until stopped.
#include "tests/audio/monitor_capture.h"
#include "tests/audio/sound_server.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

using hayakuchi::testsupport::PrivateSoundServer;
using hayakuchi::testsupport::SoundServerKind;

constexpr const char* Usage = "usage: hayakuchi-test-sound serve ARRANGEMENT FOLDER\n"
                              "       hayakuchi-test-sound record SINK RATE\n"
                              "ARRANGEMENT: pulseaudio, pipewire-pulse or pipewire\n";

int usageError(const std::string& message) {
    std::fprintf(stderr, "hayakuchi-test-sound: %s\n%s", message.c_str(), Usage);
    return 2;
}

std::optional<SoundServerKind> arrangementNamed(std::string_view name) {
    for (const auto kind : {SoundServerKind::PulseAudio, SoundServerKind::PipeWireWithPulse,
                            SoundServerKind::PipeWireAlone}) {
        if (name == hayakuchi::testsupport::nameOf(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

// The text as one word of the shell, whatever it holds.
std::string shellQuoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

int serve(std::string_view arrangement, const std::filesystem::path& folder) {
    const auto kind = arrangementNamed(arrangement);
    if (!kind) {
        return usageError("no such sound server arrangement: " + std::string(arrangement));
    }
    // A stop is waited for below, never acted on when it comes: one that comes while the server
    // starts still stops every process started here. The server's programs start with no signal
    // blocked (SpawnAttributes), so that they hear their own stop.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "hayakuchi-test-sound: cannot make %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return 1;
    }
    PrivateSoundServer server(folder, *kind);
    if (!server.start()) {
        std::fprintf(stderr, "hayakuchi-test-sound: %s\n", server.failure().c_str());
        return 1;
    }
    // Written at once, the ready line last: the shell reads it once that line is there.
    std::string commands;
    for (const auto& setting : server.clientEnvironment()) {
        commands += setting.value ? "export " + setting.name + "=" + shellQuoted(*setting.value)
                                  : "unset " + setting.name;
        commands += '\n';
    }
    commands += "# ready\n";
    if (std::fwrite(commands.data(), 1, commands.size(), stdout) != commands.size() ||
        std::fflush(stdout) != 0) {
        std::perror("hayakuchi-test-sound: cannot write the environment");
        return 1;
    }
    int signal = 0;
    sigwait(&stops, &signal);
    return 0; // the server stops as it goes
}

int record(const std::string& sink, std::string_view rateText) {
    // Rates a sound server records at: 8 kHz to 192 kHz.
    int rate = 0;
    const auto [end, error] =
        std::from_chars(rateText.data(), rateText.data() + rateText.size(), rate);
    if (error != std::errc() || end != rateText.data() + rateText.size() || rate < 8000 ||
        rate > 192000) {
        return usageError("not a rate from 8000 to 192000 Hz: " + std::string(rateText));
    }
    if (sink.empty()) {
        return usageError("no sink named");
    }
    auto command = hayakuchi::testsupport::sinkRecorderCommand(sink, rate);
    std::vector<char*> arguments;
    for (auto& argument : command) {
        arguments.push_back(argument.data());
    }
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    std::fprintf(stderr, "hayakuchi-test-sound: cannot start %s: ", arguments[0]);
    std::perror(nullptr);
    return 127;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && arguments[0] == "--help") {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (arguments.size() == 3 && arguments[0] == "serve") {
        return serve(arguments[1], arguments[2]);
    }
    if (arguments.size() == 3 && arguments[0] == "record") {
        return record(arguments[1], arguments[2]);
    }
    if (!arguments.empty() && (arguments[0] == "serve" || arguments[0] == "record")) {
        return usageError(arguments[0] + " takes two arguments");
    }
    return usageError(arguments.empty() ? "no command" : "not a command: " + arguments[0]);
}
