// close_window WINDOW_ID
// Asks the window to close as a window manager does when the user closes it (Alt+F4, the close
// button): WM_DELETE_WINDOW. For the shell tests, whose X server runs no window manager.
#include "tests/e2e/drill_session.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: close_window WINDOW_ID\n");
        return 2;
    }
    return hayakuchi::testsupport::requestClose(argv[1]) ? 0 : 1;
}
