// The level set-up operations of GameSystem: each creates entities and records, or switches
// scene objects; the systems that own those records bring them to life.
#include "ecs/World.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "game/components/Character.h"
#include "game/components/Game.h"
#include "game/components/Slingshot.h"
#include "game/components/Ui.h"
#include "game/components/WavePoint.h"
#include "game/core/GameService.h"
#include "game/core/config/Config.h"
#include "game/core/save/LevelSaves.h"
#include "game/core/save/UpgradeSaves.h"
#include "game/services/AppLovin.h"
#include "game/systems/EcsExtension.h"
#include "game/systems/game/GameSystem.h"
#include "game/views/CanvasView.h"
#include "game/views/EnemyWavePoint.h"
#include "game/views/SceneData.h"
#include "game/views/SlingshotView.h"

#include <algorithm>
#include <fmt/format.h>

namespace Client {

using namespace Components;

// The lobby can open while a banner is already up, so a new one is requested only when none is
// active.
void GameSystem::BannerShow() {
    if (!_appLovin->isBannerActive())
        _appLovin->ShowBanner();
}

void GameSystem::TapToStartTutorialCreate() {
    if (_levelSaves->level == 0)
        NewEntityWith(TapToStartTutorial{});
}

void GameSystem::SpecialUnitButtonTutorialCreate(bool upgradePopupShown) {
    // Taught in the first lobby that offers the units upgrade (the second level at the earliest),
    // and only while the upgrade can be clicked: the tutorial lets no other click through.
    const UpgradePopupConfig& popup = _config->upgradePopupConfig;
    // A minLevelForShow of 3 gives max(1, 2) = 2, and 1 gives max(1, 0) = 1. The floor of 1
    // matches SpecialUnitButtonShow, which offers nothing on level 0.
    const std::int32_t tutorialLevel = std::max(1, popup.minLevelForShow - 1);
    const std::int32_t unitsLevel = _upgradeSaves->unitsLevel;
    // The level must match exactly, so a player who moves past it without upgrading is not taught
    // later; replaying that level shows the tutorial again while unitsLevel is still 0.
    if (upgradePopupShown && _levelSaves->level == tutorialLevel && unitsLevel == 0 &&
        !popup.IsUnitsMaxLevel(unitsLevel))
        NewEntityWith(SpecialUnitButtonTutorial{});
}

// The result serves twice in Lobby: compared with NullEntity it tells whether the tutorial may
// appear, and on leaving it is the entity that receives Diactivate.
Ecs::Entity GameSystem::UpgradePopupShow() {
    if (!_config->upgradePopupConfig.CanShow(_levelSaves->level))
        return Ecs::NullEntity;
    return NewEntityWith(UiUpgradeShowCmd{});
}

// Lobby keeps the returned entity and adds the Hide record to it when play starts.
Ecs::Entity GameSystem::SpecialUnitButtonShow() {
    if (_levelSaves->level < 1) // no offer on the first level
        return Ecs::NullEntity;
    return NewEntityWith(Ui::SpecialUnitButton::Show{});
}

// Keeps the slingshot out of sight in the lobby until SlingshotShow brings it in.
void GameSystem::SlingshotHide() {
    if (SlingshotView* view = _sceneData->slingshotView.Get())
        view->Object().SetActive(false);
}

void GameSystem::InitUi() {
    _canvasView->SetLevelText(fmt::format("LEVEL {}", LevelSavesExtension::GetLevelForText(*_levelSaves)));
}

void GameSystem::SlingshotShow() {
    SlingshotView* view = _sceneData->slingshotView.Get();
    if (!view) {
        Engine::Log::Error("SceneData.slingshotView is missing");
        return;
    }
    Engine::SceneObject& object = view->Object();
    // Read before the object is moved: the pose set in the scene is the tween's target, and the
    // next line overwrites it. The slingshot then travels from the fixed start point back to this
    // pose, slowing towards the end.
    const glm::vec3 rest = object.LocalPosition();
    object.SetLocalPosition({0, -3.7f, 5});
    object.SetActive(true);
    _scenes->GetTweens().MoveLocalPosition(object, rest, 1.0f, Engine::Ease::CubicOut);
}

// All the slingshot's records share one entity, so the single DelEntity at the end of play removes
// them together.
Ecs::Entity GameSystem::SlingshotCreate() {
    Ecs::Entity e = _world->NewEntity();
    _world->Get<Slingshot>(e).Init(_sceneData->slingshotView);
    _world->Get<CameraControll>(e);
    // The scheme is settled at creation: the entity carries the control record of the configured
    // type.
    switch (_config->playerControllType) {
    case PlayerControllType::A:
        _world->Get<SlingshotControllA>(e);
        break;
    case PlayerControllType::B:
        _world->Get<SlingshotControllB>(e);
        break;
    }
    _world->Get<SlingshotQueueCreate>(e);
    return e;
}

void GameSystem::WavePointsCreate() {
    // Worked out once, so every wave point of the level starts with the same round.
    const std::int32_t round = Systems::EcsExtension::GetRoundCount(*_levelSaves, *_config);
    auto create = [&](const Engine::Ref<EnemyWavePoint>& point) {
        _world->Get<WavePoint>(_world->NewEntity()).Init(round, point);
    };
    // The single point is optional and its absence is silent, while an empty element in the list
    // is logged and skipped so that the remaining points still get their records. A point named in
    // both places gets two.
    if (_sceneData->enemyWavePoint)
        create(_sceneData->enemyWavePoint);
    for (const Engine::Ref<EnemyWavePoint>& point : _sceneData->enemyWavePoints) {
        if (!point) {
            Engine::Log::Error("SceneData.enemyWavePoints[] Null element");
            continue;
        }
        create(point);
    }
}

void GameSystem::CreateDoor() {
    Ecs::Entity e = _world->NewEntity();
    Health& health = _world->Get<Health>(e);
    // The door starts at full health, with the scene's value as both the maximum and the current
    // amount.
    health.max = health.cur = _sceneData->doorHealth;
    _world->Get<Door>(e);
    // Pairs the entity with its scene object, so users of the target reach both the door's health
    // and its place. The collider entry below links a collider back to the same entity; a door
    // without one is simply not registered.
    _gameService->doorTarget = {e, _sceneData->door};
    if (Engine::SceneObject* door = _sceneData->door.Get())
        if (Engine::Collider* collider = door->GetBehaviourInChildren<Engine::Collider>())
            _gameService->colliders.emplace_back(collider, e);
}

// Only files a request: LevelGroupLoadSystem answers it by loading the saved level again, without
// advancing it.
void GameSystem::ReloadLevel() {
    NewEntityWith(LevelLoadCurrentCmd{});
}

} // namespace Client
