#pragma once

#include "ecs/System.h"

namespace Ecs {
class World;
}

namespace Client {

class SceneData;
class CharacterView;
namespace Components {
struct CharacterDamagePrepare;
struct Character;
} // namespace Components

/// Carries out the blows of the frame: a melee blow adds its damage to the target and shows the
/// blow effect, a ranged blow becomes an arrow.
class CharacterDamagePrepareSystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    void Melee(Ecs::World& world, const Components::CharacterDamagePrepare& blow, const CharacterView& view);
    void Remote(Ecs::World& world, const Components::CharacterDamagePrepare& blow,
                const Components::Character& attacker);

    SceneData* _sceneData = nullptr;
};

} // namespace Client
