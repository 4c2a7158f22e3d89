#include "tests/audio/sound_server.h"

#include "tools/plumbing/whole_file.h"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace hayakuchi::testsupport {

namespace {

// Where a client finds the session of a server started here; set by PrivateSoundServer.
constexpr std::array SessionSettings = {"XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH",
                                        "PULSE_CLIENTCONFIG", "DBUS_SESSION_BUS_ADDRESS"};
// What would name another server, or another sink, than the session's: unset, so that a client
// finds the session's server by its runtime folder alone.
constexpr std::array ForeignServerSettings = {"PULSE_SERVER", "PULSE_SINK", "PIPEWIRE_REMOTE",
                                              "PIPEWIRE_RUNTIME_DIR", "PIPEWIRE_NODE"};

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

// The id of a PipeWire node by its name, once the server lists it. pw-cli ends with 0 even
// when it found nothing; what it prints tells.
std::optional<std::string> pipeWireNodeId(const std::string& name) {
    const auto info = ChildProcess::outputOf({"pw-cli", "info", name});
    const auto at = info ? info->find("id: ") : std::string::npos;
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const auto begin = at + 4;
    return info->substr(begin, info->find_first_not_of("0123456789", begin) - begin);
}

bool pipeWireHasNode(const std::string& name) {
    return pipeWireNodeId(name).has_value();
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
// it, and fails when it appeared in between).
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

PrivateSoundServer::PrivateSoundServer(const std::filesystem::path& folder, SoundServerKind kind,
                                       int pipeWireRate)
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
    // PipeWire's clock at the rate asked for, and nothing else: the tests' own, or a desktop's.
    // Its cycles as a desktop's run: the quantum PipeWire ships with (1024 frames, a stream may
    // ask for down to 16, up to 2048), never the 1024-frame floor it sets for itself, and its
    // PulseAudio service for its clients, where it believes it runs in a virtual machine, as
    // test machines often are; the latency figures are a desktop's then.
    const auto pipeWireConfig = folder_ / "config" / "pipewire";
    std::filesystem::create_directories(pipeWireConfig / "pipewire.conf.d");
    std::ofstream(pipeWireConfig / "pipewire.conf.d" / "hayakuchi-tests.conf")
        << "context.properties = {\n    default.clock.rate = " << pipeWireRate
        << "\n    default.clock.allowed-rates = [ " << pipeWireRate
        << " ]\n"
           "    default.clock.quantum = 1024\n    default.clock.min-quantum = 16\n"
           "    default.clock.max-quantum = 2048\n    vm.overrides = { }\n}\n";
    std::filesystem::create_directories(pipeWireConfig / "pipewire-pulse.conf.d");
    std::ofstream(pipeWireConfig / "pipewire-pulse.conf.d" / "hayakuchi-tests.conf")
        << "pulse.properties = {\n    pulse.min.quantum = 256/48000\n    vm.overrides = { }\n}\n";
    // While it is stopped, no client (pactl, the program) may start a server of its own in its
    // place, as the sound library does for a user other than root; so "PipeWire alone" stays
    // alone.
    const auto clientConfig = folder_ / "client.conf";
    std::ofstream(clientConfig) << "autospawn = no\n";
    setenv("PULSE_CLIENTCONFIG", clientConfig.c_str(), 1);
    for (const char* name : ForeignServerSettings) {
        unsetenv(name);
    }
}

PrivateSoundServer::~PrivateSoundServer() {
    stop();
}

bool PrivateSoundServer::start() {
    stop();
    failure_.clear();
    if (!busStarted_) {
        return failed("dbus-daemon did not start", "dbus");
    }
    return kind_ == SoundServerKind::PulseAudio ? startPulseAudio() : startPipeWire();
}

std::vector<EnvironmentSetting> PrivateSoundServer::clientEnvironment() const {
    std::vector<EnvironmentSetting> settings;
    for (const char* name : SessionSettings) {
        settings.push_back({name, environment(name)});
    }
    for (const char* name : ForeignServerSettings) {
        settings.push_back({name, std::nullopt});
    }
    settings.push_back({"HAYAKUCHI_TEST_SERVER", nameOf(kind_)});
    settings.push_back({"HAYAKUCHI_TEST_SINK", Sink});
    return settings;
}

bool PrivateSoundServer::startPulseAudio() {
    launch("pulseaudio", {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                          "--use-pid-file=no", "-L", "module-native-protocol-unix", "-L",
                          std::string("module-null-sink sink_name=") + Sink});
    if (!eventually(pulseAudioAnswers)) {
        return failed("PulseAudio did not start", "pulseaudio");
    }
    if (ChildProcess::run({"pactl", "set-default-sink", Sink}) != 0) {
        return failed("PulseAudio did not make its sink the default", "pulseaudio");
    }
    return true;
}

// PipeWire with its session manager WirePlumber, and for PipeWireWithPulse its PulseAudio
// service, on the session's bus.
bool PrivateSoundServer::startPipeWire() {
    launch("pipewire");
    if (!eventually(pipeWireAnswers)) {
        return failed("PipeWire did not start", "pipewire");
    }
    launch("wireplumber");
    if (kind_ == SoundServerKind::PipeWireWithPulse) {
        launch("pipewire-pulse");
        if (!eventually(pulseAudioAnswers)) {
            return failed("pipewire-pulse did not start", "pipewire-pulse");
        }
    }
    // The null sink lives as long as this server; the only one, it becomes the default output
    // once WirePlumber runs.
    if (!makePipeWireNullSink(Sink)) {
        return failed("PipeWire did not make the sink", "pipewire");
    }
    if (!eventually([] { return pipeWireDefaultSinkIs(Sink); })) {
        return failed("WirePlumber did not take up the sink", "wireplumber");
    }
    // It is made the configured default too, as a desktop's chosen output is: otherwise a sink
    // made later (a test's PrivateSink, which lingers) may take its place as the default, and
    // what a test plays to the default output is heard elsewhere.
    const auto id = pipeWireNodeId(Sink);
    if (!id || ChildProcess::run({"wpctl", "set-default", *id}) != 0) {
        return failed("WirePlumber did not make the sink the default", "wireplumber");
    }
    return true;
}

bool PrivateSoundServer::failed(const std::string& what, const std::string& program) {
    const auto log = folder_ / (program + ".log");
    failure_ = what + "; " + log.string() + ":\n";
    try {
        failure_ += readWholeFile(log);
    } catch (const std::runtime_error& error) {
        failure_ += error.what();
    }
    return false;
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
