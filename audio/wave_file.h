#pragma once

#include <SDL_rwops.h>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace hayakuchi {

// Opens a recording for SDL's WAVE loader, or gives nothing when it cannot be opened. Only a
// regular file is opened: a FIFO would wait for a writer for ever, and with it every later
// request and the end of the program. The data chunk's declared length is cut to what the file
// holds, since the loader reserves memory for the declared length: a header damaged to claim
// 4 GiB made it reserve that much for a file of a few kilobytes. Reading stops, as if the file
// ended there, once `abandoned` says so: the loader reads the data chunk in one call, and a file
// of gigabytes would otherwise hold up a newer request for seconds. Close with SDL_RWclose.
SDL_RWops* openWaveFile(const std::string& path, std::function<bool()> abandoned = {});

// The same over a recording already in memory; `bytes` must outlive the stream.
SDL_RWops* openWaveMemory(std::span<const std::uint8_t> bytes);

} // namespace hayakuchi
