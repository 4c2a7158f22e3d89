/*
 * Checks that preferredAudioDrivers joins a list of built-in drivers with commas, pulseaudio first
 * and pipewire next, the others in their given order, and disk and dummy left out.
 */
#include "audio/audio_driver_order.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace hayakuchi {
namespace {

TEST(AudioDriverOrder, PipeWireComesRightAfterPulseAudioAndTheNamedOnlyDriversStayOut) {
    const struct {
        std::vector<std::string_view> builtIn;
        std::string order;
    } cases[] = {
        // Debian 12's SDL 2.26.
        {{"pulseaudio", "alsa", "sndio", "pipewire", "dsp", "disk", "dummy"},
         "pulseaudio,pipewire,alsa,sndio,dsp"},
        {{"pulseaudio", "alsa", "disk", "dummy"}, "pulseaudio,alsa"},
        {{"alsa", "pipewire", "dummy"}, "pipewire,alsa"},
        {{"pipewire", "pulseaudio", "alsa"}, "pulseaudio,pipewire,alsa"},
        {{"dummy", "disk"}, ""},
        {{}, ""},
    };
    // Given pipewire, pulseaudio, alsa, the first two must trade places; without pulseaudio,
    // pipewire leads.
    for (const auto& c : cases) {
        EXPECT_EQ(preferredAudioDrivers(c.builtIn), c.order) << c.order;
    }
}

} // namespace
} // namespace hayakuchi
