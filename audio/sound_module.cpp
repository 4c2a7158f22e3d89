// The sound module: the sound output behind the plain entry points that LoadedSoundOutput looks up.
// Nothing may leave these functions as an exception, since their caller is not C++ as far as the
// linker knows.
#include "audio/sound_module_entry_points.h"
#include "audio/sound_output.h"

#include <memory>
#include <string_view>

extern "C" void* hayakuchi_sound_output_create() {
    try {
        // Owned by the caller from here until hayakuchi_sound_output_destroy.
        return std::make_unique<hayakuchi::SoundOutput>().release();
    } catch (...) {
        return nullptr;
    }
}

extern "C" void hayakuchi_sound_output_play(void* output, const char* path, std::size_t length) {
    try {
        static_cast<hayakuchi::SoundOutput*>(output)->play(std::string_view(path, length));
    } catch (...) {
        // Out of memory for the request: silence, as for any sound that cannot be played.
    }
}

extern "C" void hayakuchi_sound_output_play_slowed(void* output, const char* path,
                                                   std::size_t length, double speed) {
    try {
        static_cast<hayakuchi::SoundOutput*>(output)->play(std::string_view(path, length), speed);
    } catch (...) {
        // As for hayakuchi_sound_output_play.
    }
}

extern "C" void hayakuchi_sound_output_destroy(void* output) {
    std::unique_ptr<hayakuchi::SoundOutput>(static_cast<hayakuchi::SoundOutput*>(output));
}
