#include "game/core/save/SaveUtility.h"

#include "engine/core/Log.h"
#include "game/core/save/AtomicFile.h"
#include "game/core/save/SaveFormatter.h"

#include <fmt/format.h>
#include <fstream>
#include <system_error>

namespace Tavrine {

SaveUtility::SaveUtility(std::filesystem::path persistentDataPath)
    : _persistentDataPath(std::move(persistentDataPath)) {}

std::filesystem::path SaveUtility::Folder() const {
    std::filesystem::path folder = _persistentDataPath;
    folder += nameFolder;
    return folder;
}

std::filesystem::path SaveUtility::GetPath(std::string_view name) const {
    return Folder() / name;
}

bool SaveUtility::CheckFolder(std::string& error) {
    if (_cacheCheckForder)
        return true;
    std::error_code ec;
    std::filesystem::path folder = Folder();
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        error = fmt::format("cannot create the save folder {}: {}", folder.string(),
                            ec ? ec.message() : "a file stands in its place");
        return false;
    }
    _cacheCheckForder = true;
    return true;
}

bool SaveUtility::Save(const Client::SaveService& graph, std::string_view name, std::string& error) {
    const bool saved =
        CheckFolder(error) && AtomicFile::Write(GetPath(name), SaveFormatter::Serialize(graph), error);
    _lastFailure = saved ? "" : error;
    return saved;
}

std::optional<Client::SaveService> SaveUtility::Load(std::string_view name) {
    std::string error;
    if (!CheckFolder(error)) {
        Engine::Log::Error("SaveUtility: {}", error);
        return std::nullopt;
    }
    std::filesystem::path path = GetPath(name);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    Client::SaveService graph;
    if (ReadFile(path, bytes, error) && SaveFormatter::Deserialize(bytes, graph, error))
        return graph;
    std::filesystem::remove(path, ec);
    Engine::Log::Error("SaveUtility: ErrorLoad {}", name);
    Engine::Log::Warning("SaveUtility: {}: {}", path.string(), error);
    return std::nullopt;
}

void SaveUtility::Clear() {
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
    _cacheCheckForder = false;
}

bool SaveUtility::ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                           std::string& error) {
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = fmt::format("cannot read {}: {}", path.string(), ec.message());
        return false;
    }
    if (size > maxFileSize) {
        error = fmt::format("{} holds {} bytes, more than a saved state ever takes", path.string(), size);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes.resize(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        error = fmt::format("cannot read {}", path.string());
        return false;
    }
    return true;
}

bool SaveUtility::RemoveLeftover(std::string_view name) const {
    std::error_code ec;
    return std::filesystem::remove(AtomicFile::TemporaryPath(GetPath(name)), ec);
}

} // namespace Tavrine
