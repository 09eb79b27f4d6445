#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {
class Audio;
}

namespace Client {

/// The player's settings, kept in a file of their own beside the saved state.
struct PlayerSettings {
    bool sound = true; ///< Sound effects on.
    bool music = true; ///< Music on.

    /// The settings as the file's JSON text.
    std::string ToJson() const;
    /// Reads the file's JSON text; an error names `shownName`, the place and what was expected.
    static Engine::Result<PlayerSettings> FromJson(std::string_view text, const std::string& shownName);
};

/// The settings of this run: read at start from "settings.json" in the persistent data folder,
/// applied to the audio, and written whole (atomically) each time a switch changes. A broken file
/// is reported, kept beside as "settings.json.broken", and replaced by the defaults.
class SettingsService {
public:
    static constexpr std::string_view fileName = "settings.json";

    SettingsService(const std::filesystem::path& persistentDataPath, Engine::Audio& audio);

    const PlayerSettings& Settings() const { return _settings; }
    /// Turns the sound effects on or off, applies it and writes the file.
    void SetSound(bool on);
    /// Turns the music on or off, applies it and writes the file.
    void SetMusic(bool on);

private:
    void Apply();
    void Write();

    std::filesystem::path _file;
    Engine::Audio& _audio;
    PlayerSettings _settings;
};

} // namespace Client
