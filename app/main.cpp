#include "app/drill_application.h"
#include "app/drill_program.h"
#include "app/exit_deadline.h"

#include <optional>

int main(int argc, char* argv[]) {
    using namespace std::chrono_literals;
    hayakuchi::DrillApplication application(argc, argv);
    std::optional<hayakuchi::ExitDeadline> deadline; // outlives the program's teardown
    hayakuchi::DrillProgram program(application);
    program.show();
    const int status = application.exec();
    // The window has closed. Letting go of the sound output takes a moment at most, unless the
    // sound server hangs; the program does not wait for it longer than this.
    deadline.emplace(1s, status);
    return status;
}
