/*
 * Shows new health for entities that carry Damage: characters on their bars, the door through its
 * view. It reads Health as it stands, so it has to run after the damage is subtracted and while
 * the Damage components still exist.
 */
#include "game/systems/combat/HealthBarSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Character.h"
#include "game/components/Combat.h"
#include "game/components/Game.h"
#include "game/views/DoorView.h"
#include "game/views/HealthBar_InstanceCanvas.h"
#include "game/views/SceneData.h"

namespace Client {

using namespace Components;

namespace {

// A maximum of zero or less gives 0 instead of a division by zero; 30 of 120 gives 0.25.
float Fraction(const Health& health) {
    return health.max > 0 ? float(health.cur) / float(health.max) : 0.0f;
}

} // namespace

void HealthBarSystem::Inject(const Ecs::Shared& shared) {
    _sceneData = &shared.Get<SceneData>();
}

void HealthBarSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Damage, Health, HealthBar>>())
        if (HealthBar_InstanceCanvas* bar = world.Get<HealthBar>(e).view.Get())
            bar->SetFillAmount(Fraction(world.Get<Health>(e)));
    // The door has no bar: it shakes and shows its damage.
    Engine::SceneObject* door = _sceneData->door.Get();
    // The level may have no door object, or one without a DoorView; the bars above are already
    // updated by then.
    DoorView* view = door ? door->GetBehaviour<DoorView>() : nullptr;
    if (!view)
        return;
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Damage, Health, Door>>())
        view->ShowDamage(Fraction(world.Get<Health>(e)));
}

} // namespace Client
