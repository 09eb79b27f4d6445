#include "app/AutoplayView.h"

#include "engine/automation/Snapshot.h"
#include "game/components/Idents.h"

namespace {

using nlohmann::json;

glm::vec3 Vec3(const json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

int Int(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number() ? found->get<int>() : 0;
}

} // namespace

void AutoplayView::Read(Engine::Runtime& runtime) {
    _game = json::object();
    if (Engine::SnapshotGameProvider* provider = Engine::SnapshotSources::Of(runtime).Game())
        provider->FillGame(_game);
    ReadGame(_game);
}

void AutoplayView::ReadGame(const json& game) {
    state = game.value("state", "");
    subState = Int(game, "subState");
    level = game.contains("level") ? Int(game, "level") : -1;
    money = Int(game, "money");
    experience = Int(game, "experience");
    openUnitsCount = Int(game, "openUnitsCount");
    const json upgrades = game.value("upgrades", json::object());
    upgradeLevels[0] = Int(upgrades, "unitsLevel");
    upgradeLevels[1] = Int(upgrades, "hpLevel");
    upgradeLevels[2] = Int(upgrades, "damageLevel");

    const auto slingshot = game.find("slingshot");
    hasSlingshot = slingshot != game.end();
    launch.reset();
    loaded.clear();
    stretched = false;
    cooldown = 0;
    if (hasSlingshot) {
        const json& launchJson = (*slingshot)["launch"];
        if (launchJson.is_object())
            launch =
                Launch{Vec3(launchJson["from"]), Vec3(launchJson["velocity"]), Vec3(launchJson["gravity"])};
        if ((*slingshot)["loaded"].is_string())
            loaded = (*slingshot)["loaded"].get<std::string>();
        stretched = (*slingshot)["state"] == "Stretched";
        cooldown = (*slingshot)["cooldown"].get<double>();
    }

    const auto door = game.find("door");
    hasDoor = door != game.end();
    doorHealth = hasDoor ? Int(*door, "health") : 0;
    doorMaxHealth = hasDoor ? Int(*door, "maxHealth") : 0;
    this->door = hasDoor && door->contains("position") ? Vec3((*door)["position"]) : glm::vec3(0);

    enemies.clear();
    players = 0;
    if (const auto characters = game.find("characters"); characters != game.end())
        for (const json& c : *characters) {
            if (c["team"] == Client::Idents::Team::EnemyId)
                enemies.push_back(Vec3(c["position"]));
            else
                ++players;
        }
    const json waves = game.value("waves", json::object());
    released = Int(waves, "released");
    wavePoints = Int(waves, "points");
    const json flying = game.value("projectiles", json::object());
    projectiles = Int(flying, "stone") + Int(flying, "arrow") + Int(flying, "unit");
}
