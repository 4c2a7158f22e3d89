#pragma once

#include "core/file_descriptor.h"

#include <filesystem>
#include <stop_token>

namespace hayakuchi {

// Holds an exclusive lock on a hidden file next to a folder being made for as long as it
// lives, so that two runs making the same folder take turns; the file goes with the lock.
// Waiting for another run's turn to end raises WorkStopped (work_stopped.h) when `stop` is
// asked for.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& target, std::stop_token stop = {});
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    std::filesystem::path file_;
    FileDescriptor fd_;
};

// A hidden sibling of the folder being made, where it is built; removed again unless it was
// published. Partial folders of a run that was killed are removed first (the lock must be
// held).
class StagedFolder {
public:
    explicit StagedFolder(const std::filesystem::path& target);
    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;
    ~StagedFolder();
    const std::filesystem::path& path() const { return path_; }

    // Writes everything in the folder to the disk, gives it ordinary permissions, and puts it
    // in place of the target (an old target is moved aside and removed once the new one is
    // there).
    void publish();

private:
    std::filesystem::path target_;
    std::filesystem::path path_;
    bool published_ = false;
};

} // namespace hayakuchi
