#pragma once

#include "ecs/Entity.h"
#include "ecs/System.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Ecs {
class World;
}
namespace Engine {
class Collider;
}

namespace Client {

class CharacterView;

/// Boosters: every character collider inside a booster's eye area gives its character one point of
/// extra damage per blow (CharacterIncreaseDamageBuff), and the booster's effect over its head while
/// it has any. Each booster keeps the set of colliders it counts, changed in the order the area
/// reported them, so that a collider that enters and leaves in one frame leaves nothing behind; the
/// set of a booster that died is released, so that its allies lose what it gave them.
class CharacterIncreaseDamageAbilitySystem : public Ecs::System {
public:
    void Init(Ecs::Systems& systems) override;
    void Run(Ecs::Systems& systems) override;

private:
    /// The colliders one booster counts.
    struct Counted {
        Ecs::Entity booster;
        std::vector<Engine::Ref<Engine::Collider>> colliders;
    };

    /// The set of `booster`, made empty when it has none yet.
    Counted& CountedOf(Ecs::Entity booster);
    void ReleaseDead(Ecs::World& world);
    void Enter(Ecs::World& world, Counted& counted, Engine::Collider& collider, const CharacterView& booster);
    void Exit(Ecs::World& world, Counted& counted, const Engine::Collider& collider);
    /// One point more for the character of `collider`, its effect shown from the first.
    static void Raise(Ecs::World& world, Ecs::Entity character, const CharacterView& booster);
    /// One point less, the buff and its effect gone at none.
    static void Lower(Ecs::World& world, const Engine::Collider* collider);

    std::vector<Counted> _boosters;
};

} // namespace Client
