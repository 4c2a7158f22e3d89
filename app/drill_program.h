#pragma once

#include "app/drill_application.h"
#include "audio/sound_output.h"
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
    SoundOutput& sound();

    // Made once the window is on its way to the screen: opening the sound device (in the
    // background) competes for the processor with the first show, and nothing can be pressed
    // before the window is there. It opens quickly enough for the first press to be heard
    // without delay; a press that still came first makes it at once. Declared before the
    // window, so that it outlives it.
    std::optional<SoundOutput> sound_;
    TForm1 form_;
};

} // namespace hayakuchi
