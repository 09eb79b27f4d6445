#include "game/core/GameSnapshot.h"

#include "ecs/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Character.h"
#include "game/components/Game.h"
#include "game/components/Projectiles.h"
#include "game/components/Slingshot.h"
#include "game/components/WavePoint.h"
#include "game/core/GameService.h"
#include "game/core/save/LevelSaves.h"
#include "game/core/save/MoneyService.h"
#include "game/core/save/PlayerSaves.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/UpgradeSaves.h"
#include "game/systems/slingshot/SlingshotExtension.h"
#include "game/views/CharacterView.h"
#include "game/views/SlingshotView.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace Client {
namespace {

using nlohmann::json;

/// What a filler reads: the level's world, the saved state and the runtime (for scene objects).
struct SnapshotContext {
    Engine::Runtime& runtime;
    Ecs::World& world;
    const SaveService& save;
    const std::string& scene;
    const GameService& gameService;
};

const char* StateName(Components::Game::State state) {
    switch (state) {
    case Components::Game::State::Lobby:
        return "Lobby";
    case Components::Game::State::Game:
        return "Game";
    case Components::Game::State::Fail:
        return "Fail";
    case Components::Game::State::None:
        return "None";
    }
    return "None";
}

/// `state` and `subState` of the game entity; absent before the game system made it.
void FillState(SnapshotContext& context, json& game) {
    for (const Ecs::Entity e : context.world.Filter<Ecs::Inc<Components::Game>>()) {
        const Components::Game& state = context.world.Get<Components::Game>(e);
        game["state"] = StateName(state.state);
        game["subState"] = state.subState;
        return;
    }
}

/// `level` (counted from 0 over every level group) and the level's `scene`.
void FillLevel(SnapshotContext& context, json& game) {
    game["level"] = context.save.levelSaves->level;
    game["scene"] = context.scene;
}

/// `money`, the upgrade levels, `openUnitsCount` and the `experience` bar (percent), as saved.
void FillProgress(SnapshotContext& context, json& game) {
    game["money"] = context.save.moneyService->Amount();
    game["experience"] = context.save.playerSaves->experience;
    const UpgradeSaves& upgrades = *context.save.upgradeSaves;
    game["upgrades"] = {{"unitsLevel", upgrades.unitsLevel},
                        {"hpLevel", upgrades.hpLevel},
                        {"damageLevel", upgrades.damageLevel}};
    game["openUnitsCount"] = context.save.playerSaves->openUnitsCount;
}

/// The lock item's name as config.json lists it: "Stone", "Arrow", or the unit's template.
std::string LockItemName(const PlayerLockItemConfig* item) {
    if (!item)
        return "";
    switch (item->type) {
    case PlayerLockItemConfig::Type::Stone:
        return "Stone";
    case PlayerLockItemConfig::Type::Arrow:
        return "Arrow";
    case PlayerLockItemConfig::Type::Unit:
        return item->characterPrefab;
    }
    return "";
}

/// `projectiles`: how many stones, arrows and launched units are in flight.
void FillProjectiles(SnapshotContext& context, json& game) {
    using namespace Components;
    const Ecs::World& world = context.world;
    game["projectiles"] = {
        {"stone", world.Count<ProjectileStone>()},
        {"arrow", world.Count<Arrow>()},
        {"unit", world.Count<CharacterOfSlingshotCreate>() + world.Count<CharacterOfSlingshot>()}};
}

/// A position or direction to the millimetre, so that snapshots compare as text.
json Millimetres(const glm::vec3& v) {
    const auto mm = [](float x) { return std::round(double(x) * 1000) / 1000; };
    return {mm(v.x), mm(v.y), mm(v.z)};
}

/// What the dotted trajectory shows: where a shot starts, its velocity and the gravity it flies under.
json Launch(const SlingshotView* view) {
    const Engine::SceneObject* from = view ? view->rabberPoint.Get() : nullptr;
    if (!from)
        return nullptr;
    return {{"from", Millimetres(from->Position())},
            {"velocity", Millimetres(view->Object().Forward() * view->throwForce)},
            {"gravity", Millimetres(Engine::PhysicsWorld::Of(view->Object().GetScene()).Gravity())}};
}

/// `slingshot`: the queue by lock item name, the cursor, the item loaded (null while reloading
/// or before the first load), the aiming scheme's state, the reload left and the `launch` the
/// preview draws (null without the slingshot's view); absent before the level's play made the
/// slingshot.
void FillSlingshot(SnapshotContext& context, json& game) {
    using namespace Components;
    Ecs::World& world = context.world;
    for (const Ecs::Entity e : world.Filter<Ecs::Inc<Slingshot, SlingshotQueue>>()) {
        const SlingshotQueue& queue = world.Get<SlingshotQueue>(e);
        json names = json::array();
        for (int i = 0; i < queue.Count(); ++i)
            names.push_back(LockItemName(queue.GetLockItem(i)));
        json loaded = nullptr;
        if (world.Has<SlingshotProjectiles>(e)) {
            const int id = world.Get<SlingshotProjectiles>(e).queueId;
            if (id >= 0 && id < queue.Count())
                loaded = LockItemName(queue.GetLockItem(id));
        }
        const bool stretched =
            (world.Has<SlingshotControllA>(e) &&
             world.Get<SlingshotControllA>(e).state == SlingshotControllA::State::Stretched) ||
            (world.Has<SlingshotControllB>(e) &&
             world.Get<SlingshotControllB>(e).state == SlingshotControllB::State::Stretched);
        game["slingshot"] = {{"queue", names},
                             {"cursor", world.Get<Slingshot>(e).queueId},
                             {"loaded", loaded},
                             {"state", stretched ? "Stretched" : "Idle"},
                             {"cooldown", Systems::SlingshotExtension::GetCooldown(world, e)},
                             {"launch", Launch(world.Get<Slingshot>(e).view.Get())}};
        return;
    }
}

const char* AiStateName(Components::Ai::State state) {
    switch (state) {
    case Components::Ai::State::Idle:
        return "Idle";
    case Components::Ai::State::Attack:
        return "Attack";
    case Components::Ai::State::MoveToDoor:
        return "MoveToDoor";
    case Components::Ai::State::AttackDoor:
        return "AttackDoor";
    case Components::Ai::State::None:
        return "None";
    }
    return "None";
}

/// A position to the centimetre, so that snapshots compare as text.
json Rounded(const glm::vec3& p) {
    const auto cm = [](float v) { return std::round(double(v) * 100) / 100; };
    return {cm(p.x), cm(p.y), cm(p.z)};
}

/// Play has begun (the battle's members are absent in the lobby, before anything was released).
bool PlayBegun(SnapshotContext& context) {
    for (const Ecs::Entity e : context.world.Filter<Ecs::Inc<Components::Game>>())
        return context.world.Get<Components::Game>(e).state != Components::Game::State::Lobby;
    return false;
}

/// `door`: its health and where it stands; absent once it is destroyed.
void FillDoor(SnapshotContext& context, json& game) {
    for (const Ecs::Entity e : context.world.Filter<Ecs::Inc<Components::Door, Components::Health>>()) {
        const Components::Health& health = context.world.Get<Components::Health>(e);
        game["door"] = {{"health", health.cur}, {"maxHealth", health.max}};
        if (const Engine::SceneObject* door = context.gameService.doorTarget.transform.Get())
            game["door"]["position"] = Rounded(door->Position());
        return;
    }
}

/// `characters`, from the start of play: every living character in order of creation within its team, the
/// player's first: team, kind (its template), health, AI state (a bard's brain is "Bard") and position.
void FillCharacters(SnapshotContext& context, json& game) {
    using namespace Components;
    if (!PlayBegun(context))
        return;
    Ecs::World& world = context.world;
    json characters = json::array();
    for (const auto* team : {&context.gameService.teamATransforms, &context.gameService.teamBTransforms})
        for (const Engine::ObjectRef& ref : *team) {
            const Engine::SceneObject* object = ref.Get();
            const CharacterView* view = object ? object->GetBehaviour<CharacterView>() : nullptr;
            if (!view || !world.IsAlive(view->ecsEntity))
                continue;
            const Ecs::Entity e = view->ecsEntity;
            const Health& health = world.Get<Health>(e);
            characters.push_back({{"team", world.Get<Character>(e).teamId},
                                  {"kind", object->Name()},
                                  {"health", health.cur},
                                  {"maxHealth", health.max},
                                  {"ai", world.Has<Ai>(e) ? AiStateName(world.Get<Ai>(e).state) : "Bard"},
                                  {"damage", world.Get<Character>(e).damage},
                                  {"buff", world.Has<CharacterIncreaseDamageBuff>(e)
                                               ? world.Get<CharacterIncreaseDamageBuff>(e).amount
                                               : 0},
                                  {"position", Rounded(object->Position())}});
        }
    game["characters"] = characters;
}

/// `waves`, from the start of play: the wave points left and the enemies released so far.
void FillWaves(SnapshotContext& context, json& game) {
    if (!PlayBegun(context))
        return;
    game["waves"] = {{"points", context.world.Count<Components::WavePoint>()},
                     {"released", context.gameService.enemiesReleased}};
}

using Filler = void (*)(SnapshotContext&, json&);

// Every member of the snapshot's `game` object comes from one filler here. To show a new system
// (`door`, `characters`, `projectiles`, `slingshot`, `waves`...): write a filler above that adds its
// member under that name, leaving it absent while there is nothing to show (the door once
// destroyed), and list it below. A filler reads the game's state and nothing else (no addresses,
// no wall-clock time, no unordered containers), so that a replayed run writes the same bytes.
constexpr Filler kFillers[] = {FillState,     FillLevel, FillProgress,   FillProjectiles,
                               FillSlingshot, FillDoor,  FillCharacters, FillWaves};

} // namespace

void GameSnapshot::FillGame(json& game) {
    SnapshotContext context{_runtime, _world, _save, _scene, _gameService};
    for (const Filler fill : kFillers)
        fill(context, game);
}

} // namespace Client
