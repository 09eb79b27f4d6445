/*
 * Reads the two audio switches from a JSON file at start, passes them to the audio and writes them
 * back on a change. The constructor either takes over the file's values or keeps the defaults,
 * then calls Apply. Each setter updates the shared _settings first, because both Apply and Write
 * work from it.
 */
#include "game/core/settings/PlayerSettings.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/json/JsonReader.h"
#include "game/core/save/AtomicFile.h"

#include <nlohmann/json.hpp>

namespace Client {

std::string PlayerSettings::ToJson() const {
    // The ordered type keeps "sound" ahead of "music"; the library's plain json type would sort
    // the names.
    return nlohmann::ordered_json{{"sound", sound}, {"music", music}}.dump(2) + "\n";
}

Engine::Result<PlayerSettings> PlayerSettings::FromJson(std::string_view text, const std::string& shownName) {
    return Engine::ParseRecord(text, shownName, [](const Engine::JsonNode& root) {
        if (!root.IsObject())
            root.Fail("an object with the members \"sound\" and \"music\"");
        Engine::JsonObject members(root);
        PlayerSettings settings;
        members.Read("sound", settings.sound);
        members.Read("music", settings.music);
        members.Done();
        return settings;
    });
}

SettingsService::SettingsService(const std::filesystem::path& persistentDataPath, Engine::Audio& audio)
    : _file(persistentDataPath / fileName), _audio(audio) {
    std::error_code code;
    // Without a file the defaults stand, and no file is made until a switch is changed.
    if (std::filesystem::exists(_file, code)) {
        const Engine::Result<std::string> text = Engine::ReadTextFile(_file);
        const Engine::Result<PlayerSettings> read = text ? PlayerSettings::FromJson(*text, _file.string())
                                                         : Engine::Result<PlayerSettings>(text.Err());
        if (read) {
            _settings = *read;
        } else {
            // The broken file is moved aside before Write, which targets the same path and would
            // otherwise replace its text.
            std::filesystem::path kept = _file;
            kept += ".broken";
            std::filesystem::rename(_file, kept, code);
            Engine::Log::Error("Settings: {}; the defaults are used and the broken file is kept as {}",
                               read.Err().Text(), kept.string());
            Write();
        }
    }
    Apply();
}

void SettingsService::SetSound(bool on) {
    _settings.sound = on;
    Apply();
    Write();
}

void SettingsService::SetMusic(bool on) {
    _settings.music = on;
    Apply();
    Write();
}

void SettingsService::Apply() {
    _audio.SetEffectsEnabled(_settings.sound);
    _audio.SetMusicEnabled(_settings.music);
}

// A failure is only logged: the new setting stays in force for this run but may not be there at
// the next start.
void SettingsService::Write() {
    const std::string text = _settings.ToJson();
    std::error_code code;
    // The first change of a switch can come before the folder exists.
    std::filesystem::create_directories(_file.parent_path(), code);
    if (Engine::Status written = Tavrine::AtomicFile::Write(
            _file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        !written)
        Engine::Log::Error("Settings: {}", written.Err().Text());
}

} // namespace Client
