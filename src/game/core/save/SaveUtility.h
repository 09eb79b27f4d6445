#pragma once

#include "engine/core/Result.h"
#include "game/core/save/SaveService.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace Tavrine {

/// The file work of the saved state, in the folder "TavrineSaves" of the persistent data folder. The game
/// makes one per process; the folder is looked up at most once in its life.
class SaveUtility {
public:
    static constexpr std::string_view nameFolder = "/TavrineSaves";
    /// Largest file read as a saved state; the real state takes a few hundred bytes.
    static constexpr std::uintmax_t maxFileSize = 1 << 20;

    explicit SaveUtility(std::filesystem::path persistentDataPath);

    /// The persistent data folder + "/TavrineSaves/" + `name`.
    std::filesystem::path GetPath(std::string_view name) const;
    /// Creates the save folder if it is missing, once per object; the error names the folder.
    Engine::Status CheckFolder();
    /// Replaces the file `name` with `graph` whole (see AtomicFile); on failure the previous file is
    /// untouched and the error names the file and the system's reason.
    Engine::Status Save(const Client::SaveService& graph, std::string_view name);
    /// The graph stored in `name`; none, without a message, when there is no file. A file that cannot be
    /// read as a `Client.SaveService` is deleted, "SaveUtility: ErrorLoad " + `name` is logged as an
    /// error (the cause follows as a warning) and none is returned. Absent parts stay null.
    std::optional<Client::SaveService> Load(std::string_view name);
    /// Deletes the save folder with everything in it, if it exists.
    void Clear();
    /// Why the last save failed; none when it succeeded or none was made (progress is then on disk).
    const std::optional<Engine::Error>& LastFailure() const { return _lastFailure; }
    /// Removes the temporary file of `name` that a run killed while saving left behind; true when
    /// there was one. Call it only while holding the data folder's lock (no save can be under way).
    bool RemoveLeftover(std::string_view name) const;

    /// Reads the saved state in `path` (at most maxFileSize bytes) as it is, without the repair of
    /// Load: absent parts stay null, and a broken file is left in place. The error names the file.
    static Engine::Result<Client::SaveService> Read(const std::filesystem::path& path);

private:
    std::filesystem::path Folder() const;

    std::filesystem::path _persistentDataPath;
    bool _cacheCheckForder = false;
    std::optional<Engine::Error> _lastFailure;
};

} // namespace Tavrine
