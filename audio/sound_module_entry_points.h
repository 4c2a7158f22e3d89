#pragma once

#include <cstddef>

// The entry points of the sound module, which holds the sound output and SDL with its many
// libraries, so that the program loads none of them before its window is up (LoadedSoundOutput
// loads the module in the background). Plain C, as they are looked up by name.
extern "C" {

// A new SoundOutput, or null if it could not be made.
void* hayakuchi_sound_output_create();

// SoundOutput::play; path is UTF-8, length bytes, not terminated.
void hayakuchi_sound_output_play(void* output, const char* path, std::size_t length);

// SoundOutput::play at a speed below 1 (slower, pitch kept), as the practice keys ask.
void hayakuchi_sound_output_play_slowed(void* output, const char* path, std::size_t length,
                                        double speed);

void hayakuchi_sound_output_destroy(void* output);
}
