#pragma once

#include "ecs/Entity.h"

namespace Ecs {
class World;
}

namespace Engine {
class Collider;
class SceneObject;
} // namespace Engine

namespace Client {

class GameService;

/// What a projectile hit: the entity a collider stands for and, for a character, the object an
/// arrow that hit it sticks to (nullptr for the door and anything else that does not carry arrows).
struct ProjectileHit {
    Ecs::Entity entity;
    Engine::SceneObject* arrowParent = nullptr;

    /// The collider's entity from the registry (the door), else the living character it belongs
    /// to; the null entity for anything else or for an entity that no longer lives.
    static ProjectileHit Of(const GameService& gameService, const Engine::Collider& collider);
};

/// Adds `amount` to the damage the entity takes this frame; an entity no longer alive is skipped.
void AddProjectileDamage(Ecs::World& world, Ecs::Entity entity, int amount, bool isArrow);

} // namespace Client
