#pragma once

#include <span>
#include <string>
#include <string_view>

namespace hayakuchi {

// The sound drivers SDL is to try, in order, as the comma-separated list its SDL_AUDIODRIVER
// takes, from the drivers it was built with (in its own order of preference).
//
// SDL 2.26 tries PulseAudio, then ALSA, and takes ALSA whenever its library loads, so its own
// PipeWire driver is never reached: on a desktop that runs PipeWire without its PulseAudio
// service (and without the ALSA plug-in that leads to it) the drill would be silent. PipeWire
// therefore comes right after PulseAudio: where a PulseAudio server (or PipeWire's service for
// its clients) answers, nothing changes; where none does, a running PipeWire is used before ALSA
// is tried. The drivers SDL uses only when named (the dummy and the disk writer) stay out.
std::string preferredAudioDrivers(std::span<const std::string_view> builtIn);

} // namespace hayakuchi
