#include "audio/loaded_sound_output.h"

#include "audio/sound_module_entry_points.h"

#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

namespace hayakuchi {

namespace {

// The module's entry points, looked up by name in the loaded module.
struct EntryPoints {
    decltype(&hayakuchi_sound_output_create) create = nullptr;
    decltype(&hayakuchi_sound_output_play) play = nullptr;
    decltype(&hayakuchi_sound_output_play_slowed) playSlowed = nullptr;
    decltype(&hayakuchi_sound_output_destroy) destroy = nullptr;
};

template <typename Function> bool lookUp(void* module, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(module, name));
    return function != nullptr;
}

// The entry points of the module at path, or the loader's reason why not.
std::optional<EntryPoints> load(const std::filesystem::path& path, std::string& reason) {
    // Local, so that the module's copies of SDL and of our own code stay its own.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    EntryPoints entry;
    if (module && lookUp(module, "hayakuchi_sound_output_create", entry.create) &&
        lookUp(module, "hayakuchi_sound_output_play", entry.play) &&
        lookUp(module, "hayakuchi_sound_output_play_slowed", entry.playSlowed) &&
        lookUp(module, "hayakuchi_sound_output_destroy", entry.destroy))
        return entry;
    const char* error = dlerror();
    reason = error ? error : "unknown error";
    // The loader's messages mostly begin with the path, which the caller names already.
    const std::string named = path.string() + ": ";
    if (reason.starts_with(named))
        reason.erase(0, named.size());
    return std::nullopt;
}

// A request kept until the sound output is there.
struct Request {
    std::string path;
    double speed;
};

} // namespace

struct LoadedSoundOutput::Impl {
    std::mutex mutex;
    // Set once the sound output is there; until then a request waits in pending.
    EntryPoints entry;
    void* output = nullptr;
    bool loading = true;
    std::optional<Request> pending;
    std::thread loader;

    explicit Impl(std::filesystem::path module)
        : loader([this, module = std::move(module)] { loadFrom(module); }) {}

    ~Impl() {
        loader.join();
        if (output)
            entry.destroy(output);
    }

    void loadFrom(const std::filesystem::path& module) {
        std::string reason;
        std::optional<EntryPoints> loaded = load(module, reason);
        void* made = loaded ? loaded->create() : nullptr;
        if (loaded && !made)
            reason = "the sound output could not be made";

        std::lock_guard lock(mutex);
        loading = false;
        if (!made) {
            pending.reset();
            std::fprintf(stderr, "hayakuchi: no sound, cannot load %s: %s\n", module.c_str(),
                         reason.c_str());
            return;
        }
        entry = *loaded;
        output = made;
        if (pending) {
            forward(pending->path, pending->speed);
            pending.reset();
        }
    }

    void forward(std::string_view path, double speed) {
        if (speed == 1.0)
            entry.play(output, path.data(), path.size());
        else
            entry.playSlowed(output, path.data(), path.size(), speed);
    }

    void play(std::string_view path, double speed) {
        std::lock_guard lock(mutex);
        if (output)
            forward(path, speed);
        else if (loading)
            pending.emplace(Request{std::string(path), speed});
    }
};

std::filesystem::path LoadedSoundOutput::installedModule() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without it the relative path is tried from the current folder, and the failure says where.
    return (program.parent_path() / HAYAKUCHI_SOUND_MODULE_FROM_PROGRAM).lexically_normal();
}

LoadedSoundOutput::LoadedSoundOutput(std::filesystem::path module)
    : impl_(std::make_unique<Impl>(std::move(module))) {}

LoadedSoundOutput::~LoadedSoundOutput() = default;

void LoadedSoundOutput::play(std::string_view path, double speed) {
    impl_->play(path, speed);
}

} // namespace hayakuchi
