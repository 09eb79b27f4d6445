#pragma once

#include "game/components/Character.h"
#include "game/components/Slingshot.h"

#include <algorithm>

namespace Client::Components::EcsExtension {

/// Enters an attack state: its entry actions run again after the character is reset.
inline void SetState(AiAttack& c, AiAttack::State state) {
    c.isStateInit = false;
    c.state = state;
    c.needResetCharacter = true;
}

/// Moves the slingshot's cursor on by `amount`, wrapping round the queue; a cursor past the end of
/// a queue that shrank comes back inside it. An empty queue leaves the cursor at 0.
inline void AddQueueId(Slingshot& c, const SlingshotQueue& slingshotQueue, int amount) {
    const int count = std::max(slingshotQueue.Count(), 1);
    c.queueId = ((c.queueId + amount) % count + count) % count;
}

/// Lets go of the held target; perception searches again on its next run.
inline void UpdateTarget(EyeArea2& c) {
    c.isTargetFound = false;
}

/// Holds `transform` and `ecsEntity` as the target; the distance is refreshed by perception.
inline void SetCustomTarget(EyeArea2& c, Engine::ObjectRef transform, Ecs::Entity ecsEntity) {
    c.isTargetFound = true;
    c.target = transform;
    c.targetEntity = ecsEntity;
}

} // namespace Client::Components::EcsExtension
