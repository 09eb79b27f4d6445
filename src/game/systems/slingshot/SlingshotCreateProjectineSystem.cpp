/*
 * Turns a load command into pooled projectiles sitting in the sling. For each commanded slingshot,
 * the queue item's type picks one of three loaders, which fill the slingshot's lists, set its
 * rubber offset and log a missing template or behaviour. Stones and arrows take their templates
 * from the slingshot's view, while a unit's rag-doll is found through its character template,
 * which is instantiated asleep once and remembered. The shot size comes from the saved upgrade
 * level and also sets how many idle projectiles are reserved at the start.
 */
#include "game/systems/slingshot/SlingshotCreateProjectineSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "game/components/Slingshot.h"
#include "game/core/config/Config.h"
#include "game/core/config/UpgradePopupConfig.h"
#include "game/core/pool/Pool.h"
#include "game/core/save/UpgradeSaves.h"
#include "game/systems/GameExtension.h"
#include "game/views/CharacterRagdollWrapper.h"
#include "game/views/CharacterView.h"
#include "game/views/ProjectileStone.h"
#include "game/views/SceneData.h"
#include "game/views/SlingshotView.h"

#include <algorithm>

namespace Client {

using namespace Components;

namespace {

// Shared by stones and arrows; units bring an offset of their own or take the view's.
const glm::vec3 projectileRabberOffset{0, 0, 0.5f};

/// Puts a loaded projectile on the rubber point and lists it among the loaded ones.
void PlaceInSling(Slingshot& c, Engine::SceneObject& projectile, const Engine::SceneObject& rabber) {
    projectile.SetPositionAndRotation(rabber.Position(), rabber.Rotation());
    c.projectlineTransforms.push_back(&projectile);
}

} // namespace

void SlingshotCreateProjectineSystem::Inject(const Ecs::Shared& shared) {
    _sceneData = &shared.Get<SceneData>();
    _upgradeSaves = &shared.Get<UpgradeSaves>();
    _upgradePopupConfig = &shared.Get<UpgradePopupConfig>();
    _pools = &shared.Get<Tavrine::PoolService>();
    _library = &shared.Get<Engine::ContentLibrary>();
    _config = &shared.Get<Config>();
    _scenes = &shared.Get<Engine::SceneManager>();
}

void SlingshotCreateProjectineSystem::Init(Ecs::Systems&) {
    const SlingshotView* view = _sceneData->slingshotView.Get();
    if (!view)
        return;
    // A shot of 3 projectiles reserves 3 * 4 = 12 idle stones and as many arrows. A template that
    // is not found is passed over silently here and logged when a load asks for it.
    const auto idle = std::size_t(ProjectilesPerShot() * kVolleysReserved);
    for (const CharacterProjectileConfig* config : {&view->stoneConfig, &view->arrowConfig})
        if (const Engine::Template* prefab = _library->FindTemplate(config->prefab))
            _pools->projectile.Reserve(*prefab, idle);
}

int SlingshotCreateProjectineSystem::ProjectilesPerShot() const {
    // The saved level stays as it is; a level beyond the upgrade's cap shoots as many as the cap.
    const int maxLevel = std::max(_upgradePopupConfig->unitsMaxLevel - 1, 0);
    // With a cap of 5 the highest usable level is 4, so a saved level of 7 shoots 5 projectiles
    // and level 0 shoots 1. The floor of 0 on maxLevel keeps the clamp's bounds in order when the
    // cap is 0, since std::clamp is undefined with its upper bound below its lower one.
    return std::clamp(_upgradeSaves->unitsLevel, 0, maxLevel) + 1;
}

void SlingshotCreateProjectineSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Slingshot, SlingshotCreateProjectileCmd, SlingshotQueue>>()) {
        Slingshot& c = world.Get<Slingshot>(e);
        const SlingshotQueue& queue = world.Get<SlingshotQueue>(e);
        const int queueId = world.Get<SlingshotCreateProjectileCmd>(e).queueId;
        // The index is checked before the lookup, and a null item is refused too, so the
        // dereference below always has an item. A refused command leaves the slingshot as it was.
        if (queueId < 0 || queueId >= queue.Count() || !queue.GetLockItem(queueId)) {
            Engine::Log::Error("SlingshotCreateProjectineSystem: no queue item {} in a queue of {}", queueId,
                               queue.Count());
            continue;
        }
        const int count = ProjectilesPerShot();
        const PlayerLockItemConfig& item = *queue.GetLockItem(queueId);
        c.queueType = item.type;
        switch (item.type) {
        case PlayerLockItemConfig::Type::Unit:
            CreateCharacter(c, item.characterPrefab, count);
            break;
        case PlayerLockItemConfig::Type::Arrow:
            CreateArrow(c, count);
            break;
        case PlayerLockItemConfig::Type::Stone:
            CreateStone(c, count);
            break;
        }
        world.Get<SlingshotProjectiles>(e).queueId = queueId;
        const SlingshotView* view = c.view.Get();
        const Engine::SceneObject* rabber = view ? view->rabberPoint.Get() : nullptr;
        // The burst plays at the rubber point, so it needs both the scene's effect and a view that
        // has that point.
        if (Engine::ParticleSystem* fx = _sceneData->slingshotCreateProjectileFx.Get(); fx && rabber) {
            fx->Object().SetPosition(rabber->Position());
            fx->Play();
        }
    }
}

const Engine::Template*
SlingshotCreateProjectineSystem::ProjectileTemplate(const CharacterProjectileConfig& config,
                                                    std::string_view kind) const {
    const Engine::Template* found = _library->FindTemplate(config.prefab);
    if (!found)
        Engine::Log::Error("SlingshotCreateProjectineSystem: the {} template \"{}\" does not exist", kind,
                           config.prefab);
    return found;
}

void SlingshotCreateProjectineSystem::CreateStone(Slingshot& c, int projectileCount) {
    // Set ahead of the early returns, so the offset of a previously loaded unit does not linger
    // when no stone can be made.
    c.rabberOffset = projectileRabberOffset;
    SlingshotView* view = c.view.Get();
    Engine::SceneObject* rabber = view ? view->rabberPoint.Get() : nullptr;
    const Engine::Template* prefab = view ? ProjectileTemplate(view->stoneConfig, "stone") : nullptr;
    if (!rabber || !prefab)
        return;
    for (int i = 0; i < projectileCount; ++i) {
        Engine::SceneObject& stone = _pools->projectile.Instantiate(*prefab);
        View::ProjectileStone* stoneView = stone.GetBehaviour<View::ProjectileStone>();
        // The instance goes back to the pool before leaving, as nothing else holds it yet. The
        // loop stops rather than skips, because the remaining stones would come from the same
        // template.
        if (!stoneView) {
            Engine::Log::Error(
                "SlingshotCreateProjectineSystem: the stone template \"{}\" has no ProjectileStone",
                prefab->Name());
            _pools->projectile.Destroy(stone);
            return;
        }
        stoneView->SetLoaded();
        PlaceInSling(c, stone, *rabber);
    }
}

void SlingshotCreateProjectineSystem::CreateArrow(Slingshot& c, int projectileCount) {
    c.rabberOffset = projectileRabberOffset;
    SlingshotView* view = c.view.Get();
    Engine::SceneObject* rabber = view ? view->rabberPoint.Get() : nullptr;
    const Engine::Template* prefab = view ? ProjectileTemplate(view->arrowConfig, "arrow") : nullptr;
    if (!rabber || !prefab)
        return;
    // Unlike stones and rag-dolls, arrows are placed straight from the pool, with no behaviour
    // looked up on them first.
    for (int i = 0; i < projectileCount; ++i)
        PlaceInSling(c, _pools->projectile.Instantiate(*prefab), *rabber);
}

void SlingshotCreateProjectineSystem::CreateCharacter(Slingshot& c, std::string_view characterPrefab,
                                                      int projectileCount) {
    SlingshotView* view = c.view.Get();
    const Engine::Template* prefab = _library->FindTemplate(characterPrefab);
    const UnitTemplate unit = prefab ? ReadUnitTemplate(*prefab) : UnitTemplate{};
    // Stored even when null, so a unit whose template is not found does not leave the previous
    // unit's template here.
    c.stretchedCharacterViewPrefab = prefab;
    // The unit's own offset wins, then the view's default, then zero when there is no view either.
    c.rabberOffset = unit.rabberOffset ? *unit.rabberOffset
                     : view            ? view->characterrRabberOffset
                                       : glm::vec3(0);
    // A null rag-doll covers three cases: no template found, a template without a CharacterView,
    // and a CharacterView that names no rag-doll. isCharacter tells the last one apart for the
    // message.
    if (!unit.ragdoll) {
        Engine::Log::Error("SlingshotCreateProjectineSystem: the unit \"{}\" has {}", characterPrefab,
                           unit.isCharacter ? "no rag-doll template (characterRagdollPrefab)"
                                            : "no template with a CharacterView");
        return;
    }
    Engine::SceneObject* rabber = view ? view->rabberPoint.Get() : nullptr;
    if (!rabber)
        return;
    const Engine::Template& ragdollPrefab = *unit.ragdoll;
    // Rag-dolls face along the slingshot's forward direction instead of copying the rubber point's
    // rotation as stones and arrows do. The view cannot be null here, since the rubber point was
    // reached through it.
    const glm::quat heading = Systems::GameExtension::GetRotationIgnoreY(view->Object().Forward());
    for (int i = 0; i < projectileCount; ++i) {
        Engine::SceneObject& body = _pools->ragdollPool.Instantiate(ragdollPrefab);
        CharacterRagdollWrapper* ragdoll = body.GetBehaviour<CharacterRagdollWrapper>();
        if (!ragdoll) {
            Engine::Log::Error("SlingshotCreateProjectineSystem: the rag-doll template \"{}\" has no "
                               "CharacterRagdollWrapper",
                               ragdollPrefab.Name());
            _pools->ragdollPool.Destroy(body);
            return;
        }
        body.SetPositionAndRotation(rabber->Position(), heading);
        ragdoll->SetSlingshotState();
        // When the rag-doll offers no material for the player's team, it keeps the one it has.
        if (Engine::MaterialHandle material = FindMaterial(*ragdoll, _config->playerTeamMaterial))
            ragdoll->SetBodyMaterial(material);
        // A rag-doll goes into both lists: as a wrapper among the characters, and as a plain
        // object among the transforms that stones and arrows also use.
        c.characters.push_back(ragdoll);
        c.projectlineTransforms.push_back(&body);
    }
}

SlingshotCreateProjectineSystem::UnitTemplate
SlingshotCreateProjectineSystem::ReadUnitTemplate(const Engine::Template& prefab) {
    // The cache is keyed by the template's address, so a template must stay in place as long as
    // this system uses it. A template without a CharacterView is remembered as well and is not
    // instantiated again.
    if (const auto known = _units.find(&prefab); known != _units.end())
        return known->second;
    // A template is a recipe: its view's fields are read off an instance that never wakes.
    Engine::SceneObject* shelf = _templateShelf.Get();
    if (!shelf) {
        shelf = &_scenes->CreateObject("Unit templates");
        // The shelf is switched off before anything is put under it; an instance created below an
        // active parent could wake and run its behaviours.
        shelf->SetActive(false);
        _templateShelf = shelf;
    }
    Engine::SceneObject& instance = _scenes->Instantiate(prefab, shelf);
    UnitTemplate unit;
    if (const CharacterView* characterView = instance.GetBehaviour<CharacterView>()) {
        unit.isCharacter = true;
        unit.ragdoll = characterView->characterRagdollPrefab;
        // The offset stays empty unless the character overrides it, which is how CreateCharacter
        // knows to fall back to the view's default.
        if (characterView->CanOverrideSlingshotRabberOffset())
            unit.rabberOffset = characterView->GetSlingshotRabberOffset();
    }
    // The fields have been copied out by now, and the rag-doll pointer refers to a separate
    // template, so the instance can go.
    _scenes->Destroy(instance);
    return _units[&prefab] = unit;
}

} // namespace Client
