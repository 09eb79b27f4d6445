/*
 * Steps each dead body through two stages held in its own component: when the first delay runs out
 * the sinking tween starts, and when the second does the object and its entity go.
 */
#include "game/systems/combat/CharacterDeadRemoveSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Combat.h"
#include "game/core/pool/Pool.h"
#include "game/systems/slingshot/ArrowRemoveSystem.h"
#include "game/views/CharacterView.h"

#include <cmath>

namespace Client {

using namespace Components;

// Must come before the first Run, which uses these pointers unchecked.
void CharacterDeadRemoveSystem::Inject(const Ecs::Shared& shared) {
    _scenes = &shared.Get<Engine::SceneManager>();
    _pools = &shared.Get<Tavrine::PoolService>();
    _timeSource = &shared.Get<Engine::Time>();
}

void CharacterDeadRemoveSystem::Run(Ecs::Systems& systems) {
    _time += _timeSource->deltaTime;
    if (!(_time > kPeriod))
        return;
    const float t = _time;
    _time = std::fmod(_time, kPeriod);
    Ecs::World& world = systems.GetWorld();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<CharacterDeadRemove>>()) {
        CharacterDeadRemove& body = world.Get<CharacterDeadRemove>(e);
        body.delay -= t;
        // A delay of exactly 0 counts as run out.
        if (body.delay > 0)
            continue;
        CharacterView* view = body.view.Get();
        // With the view gone there is nothing to sink or destroy, so just the entity is dropped.
        if (!view) {
            world.DelEntity(e);
            continue;
        }
        Engine::SceneObject& object = view->Object();
        if (body.state == 0) {
            _scenes->GetTweens().MovePosition(object, object.Position() + glm::vec3(0, -kSinkDepth, 0),
                                              kSinkSeconds, Engine::Ease::CubicIn);
            // Set afresh, not added: a body at -0.2 still gets the full 2.1.
            body.delay = kRemoveAfterSink;
            body.state = 1;
        } else {
            // Needs the object, so it precedes Destroy.
            ArrowRemoveSystem::ReleaseStuckIn(world, object, *_pools);
            _scenes->Destroy(object);
            world.DelEntity(e);
        }
    }
}

} // namespace Client
