#pragma once

#include "ecs/System.h"

namespace Engine {
class SceneManager;
struct Time;
} // namespace Engine

namespace Tavrine {
struct PoolService;
}

namespace Client {

/// Lets the dead lie for about three seconds, sinks them into the ground, then removes them, the
/// arrows stuck in them going back to their pool. Counts down every 0.3 s.
class CharacterDeadRemoveSystem : public Ecs::System {
public:
    static constexpr float kPeriod = 0.3f;          ///< Seconds between two count-downs.
    static constexpr float kSinkDepth = 2;          ///< Metres a body sinks.
    static constexpr float kSinkSeconds = 2;        ///< How long it sinks.
    static constexpr float kRemoveAfterSink = 2.1f; ///< Seconds from the start of the sinking to the removal.

    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    Engine::SceneManager* _scenes = nullptr;
    Tavrine::PoolService* _pools = nullptr;
    const Engine::Time* _timeSource = nullptr;
    float _time = 0; ///< Seconds towards the next count-down.
};

} // namespace Client
