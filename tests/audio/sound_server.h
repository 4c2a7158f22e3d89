#pragma once

#include "tests/support/child_process.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace hayakuchi::testsupport {

// A null sink of this test process's own on the running sound server, made the default output
// of everything this process opens (PULSE_SINK). Tests running side by side then neither hear
// one another nor disturb the shared test sink. Create it before anything opens a device.
class PrivateSink {
public:
    // `purpose` tells apart two sinks of one process.
    explicit PrivateSink(const std::string& purpose = "");
    ~PrivateSink();
    PrivateSink(const PrivateSink&) = delete;
    PrivateSink& operator=(const PrivateSink&) = delete;

    // Empty when the sound server refused it (or there is none).
    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::string module_;
    std::optional<std::string> previous_; // PULSE_SINK as it was, restored afterwards
};

// A PulseAudio server of the test's own, started as scripts/lib/services.sh starts the shared
// one, with a null sink `hayakuchi_sink` as its default output. The process's XDG_RUNTIME_DIR
// points at it from construction on, so create it before anything opens a device.
class PrivateSoundServer {
public:
    explicit PrivateSoundServer(const std::filesystem::path& folder);
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    static constexpr const char* Sink = "hayakuchi_sink";

    // Starts it (again) and waits until it answers; false if it does not.
    bool start();
    void stop();
    // Hangs it as a server that stops answering does, its connections still open (SIGSTOP), and
    // lets it go on again (SIGCONT).
    void freeze();
    void thaw();

private:
    std::filesystem::path folder_;
    std::unique_ptr<ChildProcess> daemon_;
};

// True when a sound server answers in this process's environment.
bool soundServerAnswers();

} // namespace hayakuchi::testsupport
