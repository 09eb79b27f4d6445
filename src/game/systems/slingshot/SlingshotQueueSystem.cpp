/*
 * Fills a slingshot's queue on request and later drops a single-use item that was fired; the
 * method given at construction decides which job an instance does. The trimming pass needs both
 * SlingshotShotCmd and SlingshotProjectiles, so it has to run before the latter is removed. It
 * must also follow the launch, because ShotUnit still reads the fired item from the queue.
 */
#include "game/systems/slingshot/SlingshotQueueSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "game/components/Slingshot.h"
#include "game/core/GameService.h"
#include "game/core/config/PlayerExperienceConfig.h"
#include "game/core/config/SpecialUnitButtonConfig.h"
#include "game/core/save/PlayerSaves.h"
#include "game/views/SceneData.h"

#include <algorithm>

namespace Client {

using namespace Components;

void SlingshotQueueSystem::Inject(const Ecs::Shared& shared) {
    _playerSaves = &shared.Get<PlayerSaves>();
    _config = &shared.Get<PlayerExperienceConfig>();
    _gameService = &shared.Get<GameService>();
    _specialUnitButtonConfig = &shared.Get<SpecialUnitButtonConfig>();
    _sceneData = &shared.Get<SceneData>();
}

void SlingshotQueueSystem::Run(Ecs::Systems& systems) {
    if (_method == Method::Create)
        Create(systems);
    else
        UpdateQueueAfterShot(systems);
}

void SlingshotQueueSystem::Create(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<SlingshotQueueCreate>>()) {
        SlingshotQueue& queue = world.Get<SlingshotQueue>(e);
        // The special unit is added before the regular items, so in an empty queue it takes index
        // 0.
        if (const PlayerLockItemConfig* special = _gameService->specialUnitButtonLockItem)
            queue.Add({.lockItem = special,
                       .useOnce = _specialUnitButtonConfig->queueAddedType ==
                                  SpecialUnitButtonConfig::QueueAddedType::One,
                       .trailPrefab = _sceneData->projectileSpecUnitTrailPrefab,
                       .popupColorState = 1});
        // A save that unlocks nothing still shoots the first item: a slingshot with an empty
        // queue could neither load nor move its cursor.
        const int unlocked = PlayerSavesExtension::GetUnlockUnitsCount(*_playerSaves, *_config);
        // With 3 configured items, 0 unlocked gives 1 and 5 unlocked gives 3. An empty item list
        // gives 0, whatever the save says.
        const int count = std::min(std::max(unlocked, 1), int(_config->lockItems.size()));
        for (int i = 0; i < count; ++i)
            queue.Add({.lockItem = _config->lockItems[std::size_t(i)].get(),
                       .useOnce = false,
                       .trailPrefab = _sceneData->projectileTrailPrefab,
                       .popupColorState = 0});
        // The request is removed once served; otherwise the next run would append the same items
        // again.
        world.Del<SlingshotQueueCreate>(e);
    }
}

void SlingshotQueueSystem::UpdateQueueAfterShot(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e :
         world.Filter<Ecs::Inc<Slingshot, SlingshotProjectiles, SlingshotQueue, SlingshotShotCmd>>()) {
        SlingshotQueue& queue = world.Get<SlingshotQueue>(e);
        const int fired = world.Get<SlingshotProjectiles>(e).queueId;
        // The last remaining item stays even if it is single-use, which also keeps the modulo
        // below from dividing by zero.
        if (fired < 0 || fired >= queue.Count() || !queue.Get(fired).useOnce || queue.Count() < 2)
            continue;
        queue.Remove(fired);
        Slingshot& c = world.Get<Slingshot>(e);
        // Wraps a cursor that the shorter queue no longer covers: at 2 in a queue cut from 3 items
        // to 2, it returns to 0.
        c.queueId %= queue.Count();
    }
}

} // namespace Client
