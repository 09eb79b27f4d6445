/*
 * Turns the text of the configuration file into a Config. Load and Parse differ only in where the
 * text comes from; both run ReadConfig.
 */
#include "game/core/config/ConfigLoader.h"

#include "engine/json/JsonReader.h"
#include "game/core/config/ConfigRecords.h"

namespace Client {
namespace {

Config ReadConfig(const Engine::JsonNode& document) {
    PlayerLockItems items;
    Config read;
    document.ReadObject([&](Engine::JsonObject& root) {
        // Lock items come first because the config section refers to them by name. The records
        // share ownership, so the entries outlive this local table.
        root["playerLockItems"].ForEachMember([&](const std::string& name, const Engine::JsonNode& value) {
            auto item = std::make_shared<PlayerLockItemConfig>();
            Read(value, *item);
            items.emplace(name, std::move(item));
        });
        Read(root["config"], read, items);
    });
    return read;
}

} // namespace

Engine::Result<Config> ConfigLoader::Load(const std::filesystem::path& contentDir) {
    const std::filesystem::path path = contentDir / fileName;
    return Engine::LoadRecord(path, path.string(), ReadConfig);
}

Engine::Result<Config> ConfigLoader::Parse(std::string_view text, const std::string& file) {
    return Engine::ParseRecord(text, file, ReadConfig);
}

} // namespace Client
