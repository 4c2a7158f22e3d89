#include "app/drill_application.h"
#include "app/drill_program.h"

int main(int argc, char* argv[]) {
    hayakuchi::DrillApplication application(argc, argv);
    hayakuchi::DrillProgram program(application);
    program.show();
    return application.exec();
}
