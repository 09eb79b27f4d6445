#pragma once

#include "ecs/Entity.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/scene/Behaviour.h"

namespace Client {

/// A trigger volume inside a character: every collider that enters or leaves it is reported to
/// the owner's entity as an EyeAreaCollision for the frame.
class EyeArea : public Engine::Behaviour, public Engine::PhysicsCallbacks {
public:
    bool detectSelfTeam = false; ///< Put on the eye-area layer of the owner's own team at creation.
    Ecs::Entity ecsEntity;       ///< The owning character's entity, written at creation.

    void OnTriggerEnter(Engine::Collider& trigger, Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& trigger, Engine::Collider& other) override;
};

} // namespace Client
