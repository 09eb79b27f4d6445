/*
 * Chooses the data folder, creates it and remembers it with the content folder. Both members are
 * set only once everything has succeeded.
 */
#include "engine/core/Paths.h"

#include <cstdlib>
#include <system_error>

namespace Engine {

std::filesystem::path Paths::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset.
    if (xdg && *xdg)
        return std::filesystem::path(xdg) / "slingshot";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "slingshot";
    return {};
}

Status Paths::Init(const std::filesystem::path& dataDir, const std::filesystem::path& contentDir) {
    std::filesystem::path dir = dataDir.empty() ? DefaultDataDir() : dataDir;
    if (dir.empty())
        return Error{"", "", "a data folder: pass --data-dir DIR", "neither XDG_DATA_HOME nor HOME is set"};
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir))
        return Error{dir.string(), "", "a data folder that can be created",
                     ec ? ec.message() : "a file stands in its place"};
    // Made absolute so that a later change of working directory does not move it; the content path
    // is kept as given.
    _dataDir = std::filesystem::absolute(dir);
    _contentDir = contentDir;
    return {};
}

} // namespace Engine
