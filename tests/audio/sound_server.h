#pragma once

#include "tests/support/child_process.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hayakuchi::testsupport {

// The rate the tests play and record at, PulseAudio's own default. PipeWire's graph runs at it
// too under the tests, so that what was played reaches the recording without being resampled: a
// resampler rings at the edges of a dropout, where the tests' analysis expects silence.
inline constexpr int TestRate = 44100;
// PipeWire's own default rate, the one desktops run its graph at.
inline constexpr int PipeWireDefaultRate = 48000;

// The sound server arrangements the drill is tested under, as learners' desktops run them.
enum class SoundServerKind {
    PulseAudio,
    PipeWireWithPulse, // PipeWire, WirePlumber and pipewire-pulse, PipeWire's PulseAudio service
    PipeWireAlone,     // PipeWire and WirePlumber, no PulseAudio service, no ALSA plug-in
};

// The arrangement of the running test sound server: HAYAKUCHI_TEST_SERVER, as
// scripts/lib/services.sh sets it ("pulseaudio", "pipewire-pulse", "pipewire"); PulseAudio
// when it is not set.
SoundServerKind testSoundServer();
// Its name, as in HAYAKUCHI_TEST_SERVER.
const char* nameOf(SoundServerKind kind);
// The server the drill is to play to under it, as SDL_AUDIODRIVER names it: "pipewire" wherever
// PipeWire runs, "pulseaudio" under PulseAudio.
const char* expectedDriver(SoundServerKind kind);

// A null sink of this test process's own on the running sound server, made the default output
// of everything this process starts or opens from then on (PULSE_SINK for PulseAudio clients,
// PIPEWIRE_NODE for PipeWire's). Tests running side by side then neither hear one another nor
// disturb the shared test sink. Create it before anything opens a device.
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
    SoundServerKind kind_;
    std::string name_;
    std::string module_; // PulseAudio's module that holds it
    std::optional<std::string> previousPulseSink_;
    std::optional<std::string> previousPipeWireNode_;
};

// A setting of the environment clients of a sound server need: a value, or none where the
// variable is to be unset.
struct EnvironmentSetting {
    std::string name;
    std::optional<std::string> value;
};

// A sound server in one arrangement, in a session of its own (runtime folder, session bus), with
// a null sink `hayakuchi_sink` as its default output. The one way the tests' servers are started:
// a test's own server is one of these, and so is the shared one that scripts/lib/services.sh
// starts through `hayakuchi-test-sound serve`. The process's XDG_RUNTIME_DIR and session bus are
// its own from construction on, so create it before anything opens a device.
class PrivateSoundServer {
public:
    // Under PipeWire, its graph runs at `pipeWireRate`.
    explicit PrivateSoundServer(const std::filesystem::path& folder,
                                SoundServerKind kind = testSoundServer(),
                                int pipeWireRate = TestRate);
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    static constexpr const char* Sink = "hayakuchi_sink";

    SoundServerKind kind() const { return kind_; }
    // Starts it (again) and waits until it answers with its sink as the default output; false
    // if it does not, and failure() says which program did not start, with its log.
    bool start();
    const std::string& failure() const { return failure_; }
    // What a client needs in its environment to play and record here, as this process has it:
    // the session (runtime folder, bus, client settings), the arrangement and sink for the
    // tests' helpers, and no server named from outside.
    std::vector<EnvironmentSetting> clientEnvironment() const;
    // Stops all of its processes (its session bus stays).
    void stop();
    // Hangs it as a server that stops answering does, its connections still open (SIGSTOP), and
    // lets it go on again (SIGCONT).
    void freeze();
    void thaw();

private:
    bool startPulseAudio();
    bool startPipeWire();
    // Starts one of its programs, its output appended to PROGRAM.log in the folder.
    void launch(const std::string& program, std::vector<std::string> arguments = {});
    // Notes that `what` did not happen, with the log of `program` that tells why; false.
    bool failed(const std::string& what, const std::string& program);

    std::filesystem::path folder_;
    SoundServerKind kind_;
    std::unique_ptr<ChildProcess> sessionBus_;
    bool busStarted_ = false;
    std::vector<std::unique_ptr<ChildProcess>> daemons_;
    std::string failure_;
};

// True when a sound server of that arrangement answers in this process's environment.
bool soundServerAnswers(SoundServerKind kind = testSoundServer());

} // namespace hayakuchi::testsupport
