#pragma once

#include "engine/core/Result.h"

#include <filesystem>

namespace Engine {

/// Keeps other processes of the game (and its tools) out of a data folder for as long as it lives:
/// two processes writing one save would lose it. The lock is the operating system's lock on the file
/// "lock" in the folder, which dies with its process, so a killed run never leaves the folder locked.
class DataFolderLock {
public:
    static constexpr const char* fileName = "lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// Takes the lock of `folder` (which must exist). The error names the process that holds it.
    Status Acquire(const std::filesystem::path& folder);

private:
    int _fd = -1;
};

} // namespace Engine
