/*
 * Moves all projectiles listed on a slingshot to one shared pose, for as long as the entity has
 * SlingshotProjectileUpdate; Shot removes that component.
 */
#include "game/systems/slingshot/SlingshotProjectileUpdateSystem.h"

#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Slingshot.h"
#include "game/views/SlingshotView.h"

namespace Client {

using namespace Components;

void SlingshotProjectileUpdateSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Slingshot, SlingshotProjectileUpdate>>()) {
        Slingshot& c = world.Get<Slingshot>(e);
        const SlingshotView* view = c.view.Get();
        const Engine::SceneObject* rabber = view ? view->rabberPoint.Get() : nullptr;
        if (!rabber)
            continue;
        // The offset is turned into world axes first: with the rubber point turned 90 degrees
        // about y, (0, 0, 0.5) points along world x.
        const glm::vec3 position = rabber->Position() + rabber->TransformDirection(c.rabberOffset);
        const glm::quat rotation = rabber->Rotation();
        for (const Engine::ObjectRef& projectile : c.projectlineTransforms)
            if (Engine::SceneObject* object = projectile.Get())
                object->SetPositionAndRotation(position, rotation);
    }
}

} // namespace Client
