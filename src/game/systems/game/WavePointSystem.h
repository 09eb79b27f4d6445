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

namespace Client {

class EnemyWavePoint;
class GameService;
struct Config;
struct UpgradeSaves;
namespace Components {
struct WavePoint;
}

/// Releases the waves of every wave point on their timers, or at once when the enemy team is wiped
/// out, and removes a wave point after its last wave.
class WavePointSystem : public Ecs::System {
public:
    /// Seconds already counted towards the next wave when a wave is released early.
    static constexpr float kSkipHeadStart = 0.05f;
    /// Soldiers are released at most this far to either side of their wave point, metres.
    static constexpr float kSpread = 1;
    /// The most soldiers one wave releases, whatever the upgrades.
    static constexpr std::int32_t kMaxSpawnCount = 30;

    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

    /// Soldiers of the next wave of `point` whose own count is `count` and which `ignoreOverrideCount`.
    std::int32_t GetSpawnCount(const Components::WavePoint& point, std::int32_t count,
                               bool ignoreOverrideCount);

private:
    void Release(Ecs::World& world, const EnemyWavePoint& view, std::int32_t index, std::int32_t count);

    GameService* _gameService = nullptr;
    const Config* _config = nullptr;
    const UpgradeSaves* _upgradeSaves = nullptr;
    Engine::SceneManager* _scenes = nullptr;
    Engine::Random* _random = nullptr;
    const Engine::Time* _time = nullptr;
};

} // namespace Client
