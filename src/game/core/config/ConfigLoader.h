#pragma once

#include "engine/core/Result.h"
#include "game/core/config/Config.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Client {

/// Loads the game's configuration from the content folder and checks it: a bad file stops the game with a
/// message naming the file, the JSON path, what was expected there and the value found.
class ConfigLoader {
public:
    static constexpr std::string_view fileName = "config.json";

    /// Reads `contentDir`/config.json, or names its first fault.
    static Engine::Result<Config> Load(const std::filesystem::path& contentDir);
    /// Reads the text of a configuration file; `file` names it in messages.
    static Engine::Result<Config> Parse(std::string_view text, const std::string& file);
};

} // namespace Client
