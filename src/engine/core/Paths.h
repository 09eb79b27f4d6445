#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

/// Where the game keeps its files: the persistent data folder and the content folder.
class Paths {
public:
    /// The default data folder: $XDG_DATA_HOME/slingshot, else ~/.local/share/slingshot.
    /// Empty when neither variable is set.
    static std::filesystem::path DefaultDataDir();

    /// Uses `dataDir` (the default when empty), creating it; an error naming the folder on failure.
    Status Init(const std::filesystem::path& dataDir, const std::filesystem::path& contentDir);

    /// The persistent data folder, which exists after a successful Init.
    const std::filesystem::path& PersistentDataPath() const { return _dataDir; }
    const std::filesystem::path& ContentDir() const { return _contentDir; }
    std::filesystem::path LogFile() const { return _dataDir / "logs" / "game.log"; }

private:
    std::filesystem::path _dataDir;
    std::filesystem::path _contentDir;
};

} // namespace Engine
