#pragma once

#include "game/core/config/Config.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Client {

/// Loads the game's configuration from the content folder and checks it: a bad file stops the game with a
/// message naming the file, the JSON path and what was expected there.
class ConfigLoader {
public:
    static constexpr std::string_view fileName = "config.json";

    /// Reads `contentDir`/config.json into `config`; false with `error` set on the first problem.
    static bool Load(const std::filesystem::path& contentDir, Config& config, std::string& error);
    /// Reads the text of a configuration file; `file` names it in messages.
    static bool Parse(std::string_view text, std::string_view file, Config& config, std::string& error);
};

} // namespace Client
