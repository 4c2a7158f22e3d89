/*
 * Wires the window to the application and to a sound output that sound() makes on first use, by a
 * press or show()'s timer.
 */
#include "app/drill_program.h"

#include <QTimer>

namespace hayakuchi {

DrillProgram::DrillProgram(DrillApplication& application)
    : form_({
          .play = [this](std::string_view path, double speed) { sound().play(path, speed); },
          .decimalSeparator = [&application] { return application.decimalSeparator(); },
          .reportFailure =
              [&application](std::string_view message) { application.reportFailure(message); },
      }) {}

void DrillProgram::show() {
    form_.show();
    // With form_ as context, the call is dropped once the window is gone.
    QTimer::singleShot(0, &form_, [this] { sound(); });
}

LoadedSoundOutput& DrillProgram::sound() {
    if (!sound_)
        sound_.emplace();
    return *sound_;
}

} // namespace hayakuchi
