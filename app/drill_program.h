#pragma once

#include "app/drill_application.h"
#include "audio/loaded_sound_output.h"
#include "ui/Unit1.h"

#include <optional>

namespace hayakuchi {

// The drill as the program runs it: the window wired to the application object (locale,
// failure report) and to the sound output.
class DrillProgram {
public:
    // Creates the window, which reads the item list from the current directory.
    explicit DrillProgram(DrillApplication& application);

    // Shows the window, then makes the sound output as soon as the event loop runs.
    void show();

    TForm1& window() { return form_; }

private:
    LoadedSoundOutput& sound();

    // Made once the window is on its way to the screen: loading the sound module and opening the
    // sound device (both in the background) compete for the processor with the first show, and
    // nothing can be pressed before the window is there. They are done quickly enough for the
    // first press to be heard without delay; a press that still came first makes it at once and
    // is played once the output is there. Declared before the window, so that it outlives it.
    std::optional<LoadedSoundOutput> sound_;
    TForm1 form_;
};

} // namespace hayakuchi
