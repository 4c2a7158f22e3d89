#pragma once

#include <SDL_rwops.h>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace hayakuchi {

// Opens a recording for SDL's WAVE loader; null when it cannot be opened. Close with
// SDL_RWclose.
// - Only a regular file is opened: a FIFO would wait for a writer for ever, and with it every
//   later request.
// - The data chunk's declared length is cut to what the file holds: the loader reserves memory
//   for the declared length.
// - Reading stops, as if the file ended there, once `abandoned` says so: the loader reads the
//   data chunk in one call, which for a file of gigabytes would hold up a newer request.
SDL_RWops* openWaveFile(const std::string& path, std::function<bool()> abandoned = {});

// The same over a recording already in memory; `bytes` must outlive the stream.
SDL_RWops* openWaveMemory(std::span<const std::uint8_t> bytes);

} // namespace hayakuchi
