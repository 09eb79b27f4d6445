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

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace Client {
namespace {

using nlohmann::json;

/// What a filler reads: the level's world and the saved state.
struct SnapshotContext {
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

/// `state` and `subState` of the game entity; absent before the game system made it. Play has
/// begun outside the lobby (the battle's members are absent in the lobby, before anything was
/// released).
void FillState(SnapshotContext& context, GameSnapshotRecord& game) {
    game.state = nullptr;
    game.playBegun = false;
    for (const Ecs::Entity e : context.world.Filter<Ecs::Inc<Components::Game>>()) {
        const Components::Game& state = context.world.Get<Components::Game>(e);
        game.state = StateName(state.state);
        game.subState = state.subState;
        game.playBegun = state.state != Components::Game::State::Lobby;
        return;
    }
}

/// `level` (counted from 0 over every level group) and the level's `scene`.
void FillLevel(SnapshotContext& context, GameSnapshotRecord& game) {
    game.level = context.save.levelSaves->level;
    game.scene = context.scene;
}

/// `money`, the upgrade levels, `openUnitsCount` and the `experience` bar (percent), as saved.
void FillProgress(SnapshotContext& context, GameSnapshotRecord& game) {
    game.money = context.save.moneyService->Amount();
    game.experience = context.save.playerSaves->experience;
    const UpgradeSaves& upgrades = *context.save.upgradeSaves;
    game.upgrades = {upgrades.unitsLevel, upgrades.hpLevel, upgrades.damageLevel};
    game.openUnitsCount = context.save.playerSaves->openUnitsCount;
}

/// The lock item's name as config.json lists it: "Stone", "Arrow", or the unit's template.
std::string_view LockItemName(const PlayerLockItemConfig* item) {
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
void FillProjectiles(SnapshotContext& context, GameSnapshotRecord& game) {
    using namespace Components;
    const Ecs::World& world = context.world;
    game.stones = world.Count<ProjectileStone>();
    game.arrows = world.Count<Arrow>();
    game.units = world.Count<CharacterOfSlingshotCreate>() + world.Count<CharacterOfSlingshot>();
}

/// A position or direction to the millimetre, so that snapshots compare as text.
glm::dvec3 Millimetres(const glm::vec3& v) {
    const auto mm = [](float x) { return std::round(double(x) * 1000) / 1000; };
    return {mm(v.x), mm(v.y), mm(v.z)};
}

/// What the dotted trajectory shows: where a shot starts, its velocity and the gravity it flies under.
std::optional<GameSnapshotRecord::Launch> Launch(const SlingshotView* view) {
    const Engine::SceneObject* from = view ? view->rabberPoint.Get() : nullptr;
    if (!from)
        return std::nullopt;
    return GameSnapshotRecord::Launch{
        Millimetres(from->Position()), Millimetres(view->Object().Forward() * view->throwForce),
        Millimetres(Engine::PhysicsWorld::Of(view->Object().GetScene()).Gravity())};
}

/// `slingshot`: the queue by lock item name, the cursor, the item loaded (null while reloading
/// or before the first load), the aiming scheme's state, the reload left and the `launch` the
/// preview draws (null without the slingshot's view); absent before the level's play made the
/// slingshot.
void FillSlingshot(SnapshotContext& context, GameSnapshotRecord& game) {
    using namespace Components;
    Ecs::World& world = context.world;
    game.hasSlingshot = false;
    for (const Ecs::Entity e : world.Filter<Ecs::Inc<Slingshot, SlingshotQueue>>()) {
        const SlingshotQueue& queue = world.Get<SlingshotQueue>(e);
        GameSnapshotRecord::Slingshot& shown = game.slingshot;
        shown.queue.resize(std::size_t(std::max(queue.Count(), 0)));
        for (int i = 0; i < queue.Count(); ++i)
            shown.queue[std::size_t(i)].assign(LockItemName(queue.GetLockItem(i)));
        shown.hasLoaded = false;
        if (world.Has<SlingshotProjectiles>(e)) {
            const int id = world.Get<SlingshotProjectiles>(e).queueId;
            if (id >= 0 && id < queue.Count()) {
                shown.hasLoaded = true;
                shown.loaded.assign(LockItemName(queue.GetLockItem(id)));
            }
        }
        shown.stretched = (world.Has<SlingshotControllA>(e) &&
                           world.Get<SlingshotControllA>(e).state == SlingshotControllA::State::Stretched) ||
                          (world.Has<SlingshotControllB>(e) &&
                           world.Get<SlingshotControllB>(e).state == SlingshotControllB::State::Stretched);
        shown.cursor = world.Get<Slingshot>(e).queueId;
        shown.cooldown = Systems::SlingshotExtension::GetCooldown(world, e);
        shown.launch = Launch(world.Get<Slingshot>(e).view.Get());
        game.hasSlingshot = true;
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
glm::dvec3 Rounded(const glm::vec3& p) {
    const auto cm = [](float v) { return std::round(double(v) * 100) / 100; };
    return {cm(p.x), cm(p.y), cm(p.z)};
}

/// `door`: its health and where it stands; absent once it is destroyed.
void FillDoor(SnapshotContext& context, GameSnapshotRecord& game) {
    game.hasDoor = false;
    for (const Ecs::Entity e : context.world.Filter<Ecs::Inc<Components::Door, Components::Health>>()) {
        const Components::Health& health = context.world.Get<Components::Health>(e);
        game.door.health = health.cur;
        game.door.maxHealth = health.max;
        game.door.position.reset();
        if (const Engine::SceneObject* door = context.gameService.doorTarget.transform.Get())
            game.door.position = Rounded(door->Position());
        game.hasDoor = true;
        return;
    }
}

/// `characters`, from the start of play: every living character in order of creation within its team, the
/// player's first: team, kind (its template), health, AI state (a bard's brain is "Bard") and position.
void FillCharacters(SnapshotContext& context, GameSnapshotRecord& game) {
    using namespace Components;
    std::size_t count = 0;
    Ecs::World& world = context.world;
    if (game.playBegun)
        for (const auto* team : {&context.gameService.teamATransforms, &context.gameService.teamBTransforms})
            for (const Engine::ObjectRef& ref : *team) {
                const Engine::SceneObject* object = ref.Get();
                const CharacterView* view = object ? object->GetBehaviour<CharacterView>() : nullptr;
                if (!view || !world.IsAlive(view->ecsEntity))
                    continue;
                const Ecs::Entity e = view->ecsEntity;
                if (count == game.characters.size())
                    game.characters.emplace_back();
                GameSnapshotRecord::Character& shown = game.characters[count++];
                const Health& health = world.Get<Health>(e);
                shown.team = world.Get<Character>(e).teamId;
                shown.kind.assign(object->Name());
                shown.health = health.cur;
                shown.maxHealth = health.max;
                shown.ai = world.Has<Ai>(e) ? AiStateName(world.Get<Ai>(e).state) : "Bard";
                shown.damage = world.Get<Character>(e).damage;
                shown.buff = world.Has<CharacterIncreaseDamageBuff>(e)
                                 ? world.Get<CharacterIncreaseDamageBuff>(e).amount
                                 : 0;
                shown.position = Rounded(object->Position());
            }
    game.characters.resize(count);
}

/// `waves`, from the start of play: the wave points left and the enemies released so far.
void FillWaves(SnapshotContext& context, GameSnapshotRecord& game) {
    game.wavePoints = context.world.Count<Components::WavePoint>();
    game.released = context.gameService.enemiesReleased;
}

using Filler = void (*)(SnapshotContext&, GameSnapshotRecord&);

// Every member of the snapshot's `game` object comes from one filler here, and is written by
// Write below. To show a new system (`door`, `characters`, `projectiles`, `slingshot`, `waves`...):
// give the record its fields, write a filler above that sets them (and marks them absent while
// there is nothing to show, the door once destroyed), list it below and write the member under
// its name in Write. A filler reads the game's state and nothing else (no addresses, no wall-clock
// time, no unordered containers), so that a replayed run writes the same bytes. FillState comes
// first: the battle's members depend on whether play has begun.
constexpr Filler kFillers[] = {FillState,     FillLevel, FillProgress,   FillProjectiles,
                               FillSlingshot, FillDoor,  FillCharacters, FillWaves};

json Json(const glm::dvec3& v) {
    return {v.x, v.y, v.z};
}

void Write(const GameSnapshotRecord& game, json& out) {
    if (game.state) {
        out["state"] = game.state;
        out["subState"] = game.subState;
    }
    out["level"] = game.level;
    out["scene"] = game.scene;
    out["money"] = game.money;
    out["experience"] = game.experience;
    out["upgrades"] = {{"unitsLevel", game.upgrades.unitsLevel},
                       {"hpLevel", game.upgrades.hpLevel},
                       {"damageLevel", game.upgrades.damageLevel}};
    out["openUnitsCount"] = game.openUnitsCount;
    out["projectiles"] = {{"stone", game.stones}, {"arrow", game.arrows}, {"unit", game.units}};
    if (game.hasSlingshot) {
        const GameSnapshotRecord::Slingshot& slingshot = game.slingshot;
        json launch = nullptr;
        if (slingshot.launch)
            launch = {{"from", Json(slingshot.launch->from)},
                      {"velocity", Json(slingshot.launch->velocity)},
                      {"gravity", Json(slingshot.launch->gravity)}};
        out["slingshot"] = {{"queue", slingshot.queue},
                            {"cursor", slingshot.cursor},
                            {"loaded", slingshot.hasLoaded ? json(slingshot.loaded) : json(nullptr)},
                            {"state", slingshot.stretched ? "Stretched" : "Idle"},
                            {"cooldown", slingshot.cooldown},
                            {"launch", launch}};
    }
    if (game.hasDoor) {
        out["door"] = {{"health", game.door.health}, {"maxHealth", game.door.maxHealth}};
        if (game.door.position)
            out["door"]["position"] = Json(*game.door.position);
    }
    if (game.playBegun) {
        json characters = json::array();
        for (const GameSnapshotRecord::Character& c : game.characters)
            characters.push_back({{"team", c.team},
                                  {"kind", c.kind},
                                  {"health", c.health},
                                  {"maxHealth", c.maxHealth},
                                  {"ai", c.ai},
                                  {"damage", c.damage},
                                  {"buff", c.buff},
                                  {"position", Json(c.position)}});
        out["characters"] = characters;
        out["waves"] = {{"points", game.wavePoints}, {"released", game.released}};
    }
}

} // namespace

const GameSnapshotRecord& GameSnapshot::Fill() {
    SnapshotContext context{_world, _save, _scene, _gameService};
    for (const Filler fill : kFillers)
        fill(context, _record);
    return _record;
}

void GameSnapshot::FillGame(json& game) {
    Write(Fill(), game);
}

} // namespace Client
