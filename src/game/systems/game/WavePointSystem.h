#pragma once

#include "ecs/System.h"

#include <cstdint>

namespace Ecs {
class World;
}
namespace Engine {
class Random;
class SceneManager;
struct Time;
} // namespace Engine

namespace Tavrine {
struct PoolService;
}

namespace Client {

class EnemyWavePoint;
class SceneData;
class GameService;
struct Config;
struct UpgradeSaves;
namespace Components {
struct WavePoint;
}

/// Releases the waves of every wave point on their timers, or at once when the enemy team is wiped
/// out, and removes a wave point after its last wave. When the level loads, it builds asleep the
/// soldiers that the level's wave points are to release (as many as their lists tell without a
/// draw), and the effects their boosters show over allies, so that a wave wakes them rather than
/// building them in the battle.
class WavePointSystem : public Ecs::System {
public:
    /// Seconds already counted towards the next wave when a wave is released early.
    static constexpr float kSkipHeadStart = 0.05f;
    /// Soldiers are released at most this far to either side of their wave point, metres.
    static constexpr float kSpread = 1;
    /// The most soldiers one wave releases, whatever the upgrades.
    static constexpr std::int32_t kMaxSpawnCount = 30;

    void Inject(const Ecs::Shared& shared) override;
    void Init(Ecs::Systems& systems) override;
    void Run(Ecs::Systems& systems) override;

    /// Soldiers of the next wave of `point` whose own count is `count` and which `ignoreOverrideCount`.
    std::int32_t GetSpawnCount(const Components::WavePoint& point, std::int32_t count,
                               bool ignoreOverrideCount);
    /// The most soldiers a wave of `point` whose own count is `count` releases, found without a draw.
    std::int32_t MostSpawnCount(const EnemyWavePoint& point, std::int32_t count,
                                bool ignoreOverrideCount) const;

private:
    void Release(Ecs::World& world, const EnemyWavePoint& view, std::int32_t index, std::int32_t count);

    GameService* _gameService = nullptr;
    const Config* _config = nullptr;
    const UpgradeSaves* _upgradeSaves = nullptr;
    Engine::SceneManager* _scenes = nullptr;
    Engine::Random* _random = nullptr;
    const Engine::Time* _time = nullptr;
    Tavrine::PoolService* _pools = nullptr; ///< Optional: without it every soldier is instantiated.
    const SceneData* _sceneData = nullptr;  ///< Optional: the level's wave points, for the reserve.
};

} // namespace Client
