#pragma once

#include "ui/progress_view.h"

#include <filesystem>
#include <memory>
#include <string>

namespace hayakuchi {

// Where the program finds the progress module: a fixed path relative to its own folder, the
// same in the build folder as when installed (beside the sound module).
std::filesystem::path installedProgressModule();

// A new window of 成績 from the module at `module`, loaded on the first call and kept loaded;
// null, with the loader's reason in `failure`, when the module cannot be loaded.
std::unique_ptr<ProgressView> makeProgressView(const std::filesystem::path& module, QWidget* parent,
                                               const ProgressHooks& hooks, std::string& failure);

} // namespace hayakuchi
