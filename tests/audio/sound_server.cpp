#include "tests/audio/sound_server.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace hayakuchi::testsupport {

namespace {

// Waits up to 10 s for the test to pass.
bool eventually(const std::function<bool()>& test) {
    for (int i = 0; i < 100; ++i) {
        if (test()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

// pw-cli ends with 0 even when it found nothing; what it prints tells.
bool pipeWireHasNode(const std::string& name) {
    const auto info = ChildProcess::outputOf({"pw-cli", "info", name});
    return info && info->find("id: ") != std::string::npos;
}

bool socketExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_socket(path, error);
}

std::filesystem::path runtimeFolder() {
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    return folder ? folder : "";
}

// A server is asked only once its socket is there: a client may make what the server is about to
// make (libpulse makes the runtime folder pulse/, which pipewire-pulse makes only after looking for
// it, and fails when it appeared in between), as in scripts/lib/services.sh.
bool pipeWireAnswers() {
    return socketExists(runtimeFolder() / "pipewire-0") &&
           ChildProcess::run({"pw-cli", "info", "0"}, "/dev/null") == 0;
}

bool pulseAudioAnswers() {
    const char* pulseFolder = std::getenv("PULSE_RUNTIME_PATH");
    const auto socket = pulseFolder ? std::filesystem::path(pulseFolder) / "native"
                                    : runtimeFolder() / "pulse" / "native";
    return socketExists(socket) && ChildProcess::run({"pactl", "info"}, "/dev/null") == 0;
}

// The file holds at least one whole line, as a server writes it once it is ready.
bool lineWritten(const std::filesystem::path& path) {
    std::ifstream file(path);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    return !text.empty() && text.back() == '\n';
}

// A null sink on the running PipeWire that outlives pw-cli, once the server lists it. Never
// suspended when idle: WirePlumber 0.4.13 crashes when a sink it is about to suspend is destroyed
// first, as the tests' own sinks are.
bool makePipeWireNullSink(const std::string& name) {
    return ChildProcess::run({"pw-cli", "create-node", "adapter",
                              "{ factory.name=support.null-audio-sink node.name=" + name +
                                  " media.class=Audio/Sink object.linger=true"
                                  " audio.position=[FL FR] session.suspend-timeout-seconds=0 }"},
                             "/dev/null") == 0 &&
           eventually([&] { return pipeWireHasNode(name); });
}

bool pipeWireDefaultSinkIs(const std::string& name) {
    const auto sink = ChildProcess::outputOf({"wpctl", "inspect", "@DEFAULT_AUDIO_SINK@"});
    return sink && sink->find("node.name = \"" + name + "\"") != std::string::npos;
}

} // namespace

SoundServerKind testSoundServer() {
    const std::string_view name = std::getenv("HAYAKUCHI_TEST_SERVER") != nullptr
                                      ? std::getenv("HAYAKUCHI_TEST_SERVER")
                                      : "pulseaudio";
    if (name == "pipewire-pulse") {
        return SoundServerKind::PipeWireWithPulse;
    }
    if (name == "pipewire") {
        return SoundServerKind::PipeWireAlone;
    }
    return SoundServerKind::PulseAudio;
}

const char* nameOf(SoundServerKind kind) {
    switch (kind) {
    case SoundServerKind::PipeWireWithPulse:
        return "pipewire-pulse";
    case SoundServerKind::PipeWireAlone:
        return "pipewire";
    case SoundServerKind::PulseAudio:
        break;
    }
    return "pulseaudio";
}

const char* expectedDriver(SoundServerKind kind) {
    return kind == SoundServerKind::PulseAudio ? "pulseaudio" : "pipewire";
}

bool closingWaitsForTheServer(SoundServerKind kind) {
    return kind == SoundServerKind::PulseAudio;
}

PrivateSink::PrivateSink(const std::string& purpose) : kind_(testSoundServer()) {
    const auto name =
        "hayakuchi_test_" + std::to_string(getpid()) + (purpose.empty() ? "" : "_" + purpose);
    if (kind_ == SoundServerKind::PulseAudio) {
        const auto module = ChildProcess::outputOf(
            {"pactl", "load-module", "module-null-sink", "sink_name=" + name});
        if (!module || module->empty()) {
            return;
        }
        module_ = module->substr(0, module->find('\n'));
    } else if (!makePipeWireNullSink(name)) {
        return;
    }
    name_ = name;
    previousPulseSink_ = environment("PULSE_SINK");
    previousPipeWireNode_ = environment("PIPEWIRE_NODE");
    setenv("PULSE_SINK", name_.c_str(), 1);
    setenv("PIPEWIRE_NODE", name_.c_str(), 1);
}

PrivateSink::~PrivateSink() {
    if (name_.empty()) {
        return;
    }
    if (kind_ == SoundServerKind::PulseAudio) {
        ChildProcess::run({"pactl", "unload-module", module_});
    } else {
        ChildProcess::run({"pw-cli", "destroy", name_}, "/dev/null");
    }
    restore("PULSE_SINK", previousPulseSink_);
    restore("PIPEWIRE_NODE", previousPipeWireNode_);
}

PrivateSoundServer::PrivateSoundServer(const std::filesystem::path& folder, SoundServerKind kind)
    : folder_(folder), kind_(kind) {
    // Its own session bus, as the shared server has: a PulseAudio refuses to start where another
    // holds its name on the bus, WirePlumber needs one, and without one the D-Bus library that
    // SDL and Qt load starts one by forking from a process that already runs threads, which hung
    // now and then.
    // It prints its address once it accepts connections; its socket exists a moment before.
    const auto bus = folder_ / "bus";
    const auto busAddress = folder_ / "bus.address";
    std::filesystem::remove(busAddress);
    ChildSetup busSetup;
    busSetup.stdoutFile = busAddress.string();
    busSetup.stderrFile = (folder_ / "dbus.log").string();
    sessionBus_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                 "--address=unix:path=" + bus.string(), "--print-address"},
        busSetup);
    busStarted_ = eventually([&] { return lineWritten(busAddress); });
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + bus.string()).c_str(), 1);
    const auto runtime = folder_ / "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("PULSE_RUNTIME_PATH", (runtime / "pulse").c_str(), 1);
    // While it is stopped, no client (pactl, the program) may start a server of its own in its
    // place, as the sound library does for a user other than root.
    // PipeWire's clock at 44.1 kHz, the rate the tests record at, as hk_pipewire_config in
    // scripts/lib/services.sh sets it and for the same reason.
    const auto pipeWireConfig = folder_ / "config" / "pipewire" / "pipewire.conf.d";
    std::filesystem::create_directories(pipeWireConfig);
    std::ofstream(pipeWireConfig / "hayakuchi-tests.conf")
        << "context.properties = {\n    default.clock.rate = 44100\n"
           "    default.clock.allowed-rates = [ 44100 ]\n}\n";
    const auto clientConfig = folder_ / "client.conf";
    std::ofstream(clientConfig) << "autospawn = no\n";
    setenv("PULSE_CLIENTCONFIG", clientConfig.c_str(), 1);
    for (const char* name : {"PULSE_SERVER", "PULSE_SINK", "PIPEWIRE_REMOTE",
                             "PIPEWIRE_RUNTIME_DIR", "PIPEWIRE_NODE"}) {
        unsetenv(name);
    }
}

PrivateSoundServer::~PrivateSoundServer() {
    stop();
}

bool PrivateSoundServer::start() {
    stop();
    if (!busStarted_) {
        return false;
    }
    return kind_ == SoundServerKind::PulseAudio ? startPulseAudio() : startPipeWire();
}

bool PrivateSoundServer::startPulseAudio() {
    launch("pulseaudio", {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                          "--use-pid-file=no", "-L", "module-native-protocol-unix", "-L",
                          std::string("module-null-sink sink_name=") + Sink});
    return eventually(pulseAudioAnswers) &&
           ChildProcess::run({"pactl", "set-default-sink", Sink}) == 0;
}

// As hk_start_pipewire in scripts/lib/services.sh starts it.
bool PrivateSoundServer::startPipeWire() {
    launch("pipewire");
    if (!eventually(pipeWireAnswers)) {
        return false;
    }
    launch("wireplumber");
    if (kind_ == SoundServerKind::PipeWireWithPulse) {
        launch("pipewire-pulse");
        if (!eventually(pulseAudioAnswers)) {
            return false;
        }
    }
    // The null sink lives as long as this server; the only one, it becomes the default output.
    return makePipeWireNullSink(Sink) && eventually([] { return pipeWireDefaultSinkIs(Sink); });
}

void PrivateSoundServer::launch(const std::string& program, std::vector<std::string> arguments) {
    // With its settings and WirePlumber's state (default sink, volumes) kept in the folder.
    std::vector<std::string> argv = {"env", "XDG_STATE_HOME=" + (folder_ / "state").string(),
                                     "XDG_CONFIG_HOME=" + (folder_ / "config").string(), program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    daemons_.push_back(std::make_unique<ChildProcess>(std::move(argv), false,
                                                      (folder_ / (program + ".log")).string()));
}

void PrivateSoundServer::stop() {
    thaw(); // a frozen server would not hear that it is to end
    // The clients of PipeWire (the session manager, the PulseAudio service) before PipeWire.
    while (!daemons_.empty()) {
        daemons_.pop_back();
    }
}

void PrivateSoundServer::freeze() {
    for (const auto& daemon : daemons_) {
        if (daemon->started())
            kill(daemon->pid(), SIGSTOP);
    }
}

void PrivateSoundServer::thaw() {
    for (const auto& daemon : daemons_) {
        if (daemon->started())
            kill(daemon->pid(), SIGCONT);
    }
}

bool soundServerAnswers(SoundServerKind kind) {
    switch (kind) {
    case SoundServerKind::PipeWireAlone:
        return pipeWireAnswers();
    case SoundServerKind::PipeWireWithPulse:
        return pipeWireAnswers() && pulseAudioAnswers();
    case SoundServerKind::PulseAudio:
        break;
    }
    return pulseAudioAnswers();
}

} // namespace hayakuchi::testsupport
