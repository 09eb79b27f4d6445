/*
 * Turns a door's HealthZeroEvent into the broken door: the view plays its break, the scene object
 * is switched off, and the door's entity gives way to a DoorDestroyEvent.
 */
#include "game/systems/combat/DoorDestroySystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Combat.h"
#include "game/components/Game.h"
#include "game/views/DoorView.h"
#include "game/views/SceneData.h"

namespace Client {

using namespace Components;

void DoorDestroySystem::Inject(const Ecs::Shared& shared) {
    _sceneData = &shared.Get<SceneData>();
}

void DoorDestroySystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Door, HealthZeroEvent>>()) {
        if (Engine::SceneObject* door = _sceneData->door.Get()) {
            if (DoorView* view = door->GetBehaviour<DoorView>())
                view->Break();
            door->SetActive(false);
        }
        // The event gets an entity of its own, because the door's is deleted on the next line.
        world.Get<DoorDestroyEvent>(world.NewEntity());
        world.DelEntity(e);
    }
}

} // namespace Client
