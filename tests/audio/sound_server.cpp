#include "tests/audio/sound_server.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace hayakuchi::testsupport {

PrivateSink::PrivateSink(const std::string& purpose) {
    const auto name =
        "hayakuchi_test_" + std::to_string(getpid()) + (purpose.empty() ? "" : "_" + purpose);
    const auto module =
        ChildProcess::outputOf({"pactl", "load-module", "module-null-sink", "sink_name=" + name});
    if (module && !module->empty()) {
        module_ = module->substr(0, module->find('\n'));
        name_ = name;
        if (const char* previous = std::getenv("PULSE_SINK")) {
            previous_ = previous;
        }
        setenv("PULSE_SINK", name_.c_str(), 1);
    }
}

PrivateSink::~PrivateSink() {
    if (module_.empty()) {
        return;
    }
    ChildProcess::run({"pactl", "unload-module", module_});
    if (previous_) {
        setenv("PULSE_SINK", previous_->c_str(), 1);
    } else {
        unsetenv("PULSE_SINK");
    }
}

PrivateSoundServer::PrivateSoundServer(const std::filesystem::path& folder) : folder_(folder) {
    const auto runtime = folder_ / "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("PULSE_RUNTIME_PATH", (runtime / "pulse").c_str(), 1);
    // While it is stopped, no client (pactl, the program) may start a server of its own in its
    // place, as the sound library does for a user other than root.
    const auto clientConfig = folder_ / "client.conf";
    std::ofstream(clientConfig) << "autospawn = no\n";
    setenv("PULSE_CLIENTCONFIG", clientConfig.c_str(), 1);
    unsetenv("PULSE_SERVER");
    unsetenv("PULSE_SINK");
}

PrivateSoundServer::~PrivateSoundServer() {
    stop();
}

bool PrivateSoundServer::start() {
    stop();
    daemon_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                 "--disallow-exit", "--use-pid-file=no", "-L",
                                 "module-native-protocol-unix", "-L",
                                 std::string("module-null-sink sink_name=") + Sink},
        false, (folder_ / "pulse.log").string());
    for (int i = 0; i < 100; ++i) {
        if (soundServerAnswers()) {
            return ChildProcess::run({"pactl", "set-default-sink", Sink}) == 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

void PrivateSoundServer::stop() {
    thaw(); // a frozen server would not hear that it is to end
    daemon_.reset();
}

void PrivateSoundServer::freeze() {
    if (daemon_ && daemon_->started())
        kill(daemon_->pid(), SIGSTOP);
}

void PrivateSoundServer::thaw() {
    if (daemon_ && daemon_->started())
        kill(daemon_->pid(), SIGCONT);
}

bool soundServerAnswers() {
    return ChildProcess::run({"pactl", "info"}, "/dev/null") == 0;
}

} // namespace hayakuchi::testsupport
