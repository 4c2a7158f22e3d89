#include "tools/plumbing/spawn_setup.h"

#include <csignal>

namespace hayakuchi {

SpawnFileActions::SpawnFileActions() {
    posix_spawn_file_actions_init(&actions_);
}

SpawnFileActions::~SpawnFileActions() {
    posix_spawn_file_actions_destroy(&actions_);
}

SpawnAttributes::SpawnAttributes(bool ownProcessGroup) {
    posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes_, &none);
    short flags = POSIX_SPAWN_SETSIGMASK;
    if (ownProcessGroup)
        flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setflags(&attributes_, flags);
}

SpawnAttributes::~SpawnAttributes() {
    posix_spawnattr_destroy(&attributes_);
}

} // namespace hayakuchi
