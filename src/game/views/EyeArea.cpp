/*
 * Turns trigger callbacks on this object's own volume into entries in the owner entity's report,
 * true for entering and false for leaving, in the order the callbacks come.
 */
#include "game/views/EyeArea.h"

#include "ecs/World.h"
#include "engine/physics/Collider.h"
#include "game/components/Character.h"

namespace Client {
namespace {

/// The owner's report of this frame, or nullptr when the owner is gone.
Components::EyeAreaCollision* Report(Ecs::Entity owner) {
    // Liveness is tested before the owner's world is looked up; the callbacks drop the event when
    // this gives nullptr.
    if (!Ecs::IsAlive(owner))
        return nullptr;
    return &Ecs::FindWorld(owner.worldId)->Get<Components::EyeAreaCollision>(owner);
}

} // namespace

void EyeArea::OnTriggerEnter(Engine::Collider& trigger, Engine::Collider& other) {
    if (&trigger.Object() != &Object())
        return;
    if (Components::EyeAreaCollision* report = Report(ecsEntity))
        report->reports.push_back({&other, true});
}

void EyeArea::OnTriggerExit(Engine::Collider& trigger, Engine::Collider& other) {
    if (&trigger.Object() != &Object())
        return;
    if (Components::EyeAreaCollision* report = Report(ecsEntity))
        report->reports.push_back({&other, false});
}

} // namespace Client
