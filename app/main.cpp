#include "app/drill_application.h"
#include "audio/sound_output.h"
#include "ui/Unit1.h"

#include <QTimer>
#include <optional>

int main(int argc, char* argv[]) {
    hayakuchi::DrillApplication application(argc, argv);
    // Made once the window is on its way to the screen: opening the sound device (in the
    // background) competes for the processor with the first show, and nothing can be pressed
    // before the window is there. It opens quickly enough for the first press to be heard
    // without delay; a press that still came first makes it at once.
    std::optional<hayakuchi::SoundOutput> sound;
    const auto soundOutput = [&sound]() -> hayakuchi::SoundOutput& {
        if (!sound)
            sound.emplace();
        return *sound;
    };
    hayakuchi::TForm1 form({
        .playSound = [&soundOutput](std::string_view path) { soundOutput().play(path); },
        .decimalSeparator = [&application] { return application.decimalSeparator(); },
        .reportFailure =
            [&application](std::string_view message) { application.reportFailure(message); },
    });
    form.show();
    QTimer::singleShot(0, &form, [&soundOutput] { soundOutput(); });
    return application.exec();
}
