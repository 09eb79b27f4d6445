#pragma once

#include "ecs/System.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Ecs {
class World;
}

namespace Engine {
class SceneManager;
class Template;
struct Time;
} // namespace Engine

namespace Tavrine {
class PoolService;
class TrailService;
} // namespace Tavrine

namespace Client {

class GameService;
class PlayerUpgradeService;
struct Config;
namespace Components {
struct CharacterOfSlingshot;
}

/// Launched units: each flies as a rag-doll with its trail, settles, stands up and, when it stands
/// by the navigation mesh, is replaced by a soldier of the player's team with the units' upgrades.
class CharacterOfSlingshotSystem : public Ecs::System {
public:
    static constexpr float lifetimeMax = 10;        ///< Seconds from launch before a unit is dropped.
    static constexpr float flyingDuration = 1;      ///< Seconds before a unit may settle.
    static constexpr float restSpeed = 0.1f;        ///< m/s under which a rag-doll counts as at rest.
    static constexpr float standUpDuration = 1.5f;  ///< Seconds from the stand-up to the soldier.
    static constexpr float navSearchDistance = 1;   ///< Metres from the mesh a unit may stand.
    static constexpr float landingSpeed = 2;        ///< m/s a body must have to be heard landing.
    static constexpr float landingSpeedLoss = 0.2f; ///< Share of its speed a landing takes in one frame.

    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    void Create(Ecs::World& world);
    void Update(Ecs::World& world);
    /// True when the unit is done with: its trail and rag-doll go back to their pools.
    bool Step(Ecs::World& world, Components::CharacterOfSlingshot& c, float dt, float lieDownDuration);
    /// Raises the landing the first time the body loses much of its speed in one frame.
    static void HearLanding(Ecs::World& world, Components::CharacterOfSlingshot& c, float speed);
    void Release(Components::CharacterOfSlingshot& c);
    void SpawnCharacter(Ecs::World& world, const Engine::Template& prefab, const glm::vec3& position,
                        const glm::quat& rotation, const glm::vec3& navPoint);

    Engine::SceneManager* _scenes = nullptr;
    const Engine::Time* _time = nullptr;
    GameService* _gameService = nullptr;
    const Config* _config = nullptr;
    Tavrine::PoolService* _pools = nullptr;
    Tavrine::TrailService* _trails = nullptr;
    const PlayerUpgradeService* _upgrades = nullptr;
};

} // namespace Client
