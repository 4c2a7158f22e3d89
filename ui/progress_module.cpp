#include "ui/progress_module.h"

#include <dlfcn.h>

namespace hayakuchi {

std::filesystem::path installedProgressModule() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return (program.parent_path() / HAYAKUCHI_PROGRESS_MODULE_FROM_PROGRAM).lexically_normal();
}

std::unique_ptr<ProgressView> makeProgressView(const std::filesystem::path& module, QWidget* parent,
                                               const ProgressHooks& hooks, std::string& failure) {
    // Global symbols stay the module's own (its copy of our code); Qt is shared with the program.
    void* loaded = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto* create = loaded ? reinterpret_cast<decltype(&hayakuchi_progress_view_create)>(
                                dlsym(loaded, "hayakuchi_progress_view_create"))
                          : nullptr;
    if (!create) {
        const char* error = dlerror();
        failure = error ? error : "unknown error";
        return nullptr;
    }
    return std::unique_ptr<ProgressView>(create(parent, &hooks));
}

} // namespace hayakuchi
