#pragma once

#include <spawn.h>

namespace hayakuchi {

// What posix_spawn is told of a child, owned for the length of one start.
class SpawnFileActions {
public:
    SpawnFileActions();
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;
    ~SpawnFileActions();
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// The child starts with no signal blocked, whatever the calling thread blocks (a program that
// waits for Ctrl-C or SIGTERM with the signal blocked would otherwise hand that on, and its
// children would never hear a stop); with `ownProcessGroup`, in a process group of its own.
class SpawnAttributes {
public:
    explicit SpawnAttributes(bool ownProcessGroup = false);
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    ~SpawnAttributes();
    posix_spawnattr_t* get() { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

} // namespace hayakuchi
