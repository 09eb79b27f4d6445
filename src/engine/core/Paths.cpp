#include "engine/core/Paths.h"

#include <cstdlib>
#include <fmt/format.h>
#include <system_error>

namespace Engine {

std::filesystem::path Paths::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg)
        return std::filesystem::path(xdg) / "slingshot";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "slingshot";
    return {};
}

bool Paths::Init(const std::filesystem::path& dataDir, const std::filesystem::path& contentDir,
                 std::string& error) {
    std::filesystem::path dir = dataDir.empty() ? DefaultDataDir() : dataDir;
    if (dir.empty()) {
        error = "no data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        error = fmt::format("cannot create the data folder {}: {}", dir.string(),
                            ec ? ec.message() : "a file stands in its place");
        return false;
    }
    _dataDir = std::filesystem::absolute(dir);
    _contentDir = contentDir;
    return true;
}

} // namespace Engine
