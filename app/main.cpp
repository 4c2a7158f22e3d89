#include "app/drill_application.h"
#include "audio/sound_output.h"
#include "ui/Unit1.h"

int main(int argc, char* argv[]) {
    hayakuchi::DrillApplication application(argc, argv);
    // Returns at once and opens the sound device in the background, so the window is not held
    // up and the first press is heard without delay.
    hayakuchi::SoundOutput sound;
    hayakuchi::TForm1 form({
        .playSound = [&sound](std::string_view path) { sound.play(path); },
        .decimalSeparator = [&application] { return application.decimalSeparator(); },
        .reportFailure =
            [&application](std::string_view message) { application.reportFailure(message); },
    });
    form.show();
    return application.exec();
}
