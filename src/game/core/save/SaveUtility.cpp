/*
 * Keeps the saved state as a file in its own folder. Save and Load both pass through CheckFolder
 * first, then work on the path from GetPath; the bytes are made and parsed by SaveFormatter. Read
 * does the checked reading and only reports errors, while Load adds the deletion and the logging
 * on top of it.
 */
#include "game/core/save/SaveUtility.h"

#include "engine/core/Log.h"
#include "game/core/save/AtomicFile.h"
#include "game/core/save/SaveFormatter.h"

#include <fmt/format.h>
#include <fstream>
#include <system_error>
#include <vector>

namespace Tavrine {

SaveUtility::SaveUtility(std::filesystem::path persistentDataPath)
    : _persistentDataPath(std::move(persistentDataPath)) {}

std::filesystem::path SaveUtility::Folder() const {
    std::filesystem::path folder = _persistentDataPath;
    // Appends plain text. The name begins with a slash, so the / operator would take it as rooted
    // and drop the data folder.
    folder += nameFolder;
    return folder;
}

std::filesystem::path SaveUtility::GetPath(std::string_view name) const {
    return Folder() / name;
}

Engine::Status SaveUtility::CheckFolder() {
    if (_cacheCheckForder)
        return {};
    std::error_code ec;
    std::filesystem::path folder = Folder();
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder))
        return Engine::Error{folder.string(), "", "a save folder that can be created",
                             ec ? ec.message() : "a file in its place"};
    // Only success is remembered; after a failure the next call tries again.
    _cacheCheckForder = true;
    return {};
}

Engine::Status SaveUtility::Save(const Client::SaveService& graph, std::string_view name) {
    Engine::Status saved = CheckFolder();
    if (saved)
        saved = AtomicFile::Write(GetPath(name), SaveFormatter::Serialize(graph));
    // Cleared first, so a success leaves no old failure behind. A failure of CheckFolder is
    // recorded here just like a failed write.
    _lastFailure.reset();
    if (!saved)
        _lastFailure = saved.Err();
    return saved;
}

std::optional<Client::SaveService> SaveUtility::Load(std::string_view name) {
    if (Engine::Status folder = CheckFolder(); !folder) {
        Engine::Log::Error("SaveUtility: {}", folder.Err().Text());
        return std::nullopt;
    }
    std::filesystem::path path = GetPath(name);
    std::error_code ec;
    // When the check itself fails, exists gives false, so the file counts as absent and is not
    // deleted.
    if (!std::filesystem::exists(path, ec))
        return std::nullopt;
    Engine::Result<Client::SaveService> read = Read(path);
    if (read)
        return std::move(read).Value();
    std::filesystem::remove(path, ec);
    Engine::Log::Error("SaveUtility: ErrorLoad {}", name);
    Engine::Log::Warning("SaveUtility: {}", read.Err().Text());
    return std::nullopt;
}

void SaveUtility::Clear() {
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
    // The folder is gone now, so the next Save or Load has to create it again instead of trusting
    // the cached check.
    _cacheCheckForder = false;
}

Engine::Result<Client::SaveService> SaveUtility::Read(const std::filesystem::path& path) {
    auto refused = [&](std::string expected, std::string found) {
        return Engine::Error{path.string(), "", std::move(expected), std::move(found)};
    };
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec)
        return refused("a readable file", ec.message());
    // Checked before the buffer is allocated, so an oversized file costs no memory. A file of
    // exactly maxFileSize bytes is still accepted.
    if (size > maxFileSize)
        return refused(fmt::format("a saved state of at most {} bytes", maxFileSize),
                       fmt::format("{} bytes", size));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return refused("a readable file", "a read error");
    Engine::Result<Client::SaveService> state = SaveFormatter::Deserialize(bytes);
    if (!state) {
        Engine::Error error = state.Err();
        // The formatter sees only bytes, so the path is added to its error here.
        error.file = path.string();
        return error;
    }
    return state;
}

bool SaveUtility::RemoveLeftover(std::string_view name) const {
    std::error_code ec;
    return std::filesystem::remove(AtomicFile::TemporaryPath(GetPath(name)), ec);
}

} // namespace Tavrine
