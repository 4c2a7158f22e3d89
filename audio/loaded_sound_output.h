#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

namespace hayakuchi {

// The sound output as the program uses it: SoundOutput, loaded from the sound module in the
// background, so that neither SDL nor the sound server's libraries are loaded before the window
// is up.
//
// Creating it returns at once; a thread loads the module and makes the sound output in it. A
// request made before that is kept (a newer one replaces it) and played as soon as the output is
// there, so no press is lost; later requests go straight on. If the module cannot be loaded, the
// installation is broken: one line on stderr names the module and the reason, and everything is
// silence. Use from one thread (the window's).
class LoadedSoundOutput {
public:
    // Where the installed program (or the program in its build folder) finds the module: a fixed
    // path relative to the program's own folder.
    static std::filesystem::path installedModule();

    explicit LoadedSoundOutput(std::filesystem::path module = installedModule());
    // Waits for the loading to end. The module stays loaded: SDL leaves state behind in it.
    ~LoadedSoundOutput();
    LoadedSoundOutput(const LoadedSoundOutput&) = delete;
    LoadedSoundOutput& operator=(const LoadedSoundOutput&) = delete;

    // As SoundOutput::play.
    void play(std::string_view path, double speed = 1.0);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace hayakuchi
