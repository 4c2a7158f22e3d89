/*
 * Builds the driver list in one pass that leaves out PipeWire and the drivers used only when
 * named, then puts PipeWire back in its place and joins the names with commas.
 */
#include "audio/audio_driver_order.h"

#include <algorithm>
#include <array>
#include <vector>

namespace hayakuchi {

namespace {

constexpr std::array<std::string_view, 2> OnlyWhenNamed = {"dummy", "disk"};
constexpr std::string_view PipeWire = "pipewire";
constexpr std::string_view PulseAudio = "pulseaudio";

} // namespace

std::string preferredAudioDrivers(std::span<const std::string_view> builtIn) {
    std::vector<std::string_view> order;
    for (const std::string_view driver : builtIn) {
        if (driver == PipeWire ||
            std::find(OnlyWhenNamed.begin(), OnlyWhenNamed.end(), driver) != OnlyWhenNamed.end()) {
            continue;
        }
        order.push_back(driver);
    }
    // PipeWire is listed only if it was built in.
    if (std::find(builtIn.begin(), builtIn.end(), PipeWire) != builtIn.end()) {
        const auto pulse = std::find(order.begin(), order.end(), PulseAudio);
        // From "pulseaudio", "alsa", "pipewire" comes "pulseaudio,pipewire,alsa"; without
        // PulseAudio, PipeWire goes first, so "alsa", "pipewire" gives "pipewire,alsa".
        order.insert(pulse == order.end() ? order.begin() : pulse + 1, PipeWire);
    }
    std::string list;
    for (const std::string_view driver : order) {
        if (!list.empty()) {
            list += ',';
        }
        list += driver;
    }
    return list;
}

} // namespace hayakuchi
