#pragma once

#include "ecs/Entity.h"
#include "ecs/System.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Audio;
}

namespace Client {

class SceneData;
struct SoundMoments;

/// The bard's tune (SoundMoments::bardTune): it loops from each bard while the bard plays music,
/// louder the nearer the camera is, silent from `bardHearingDistance` on, and stops when the bard
/// walks off or dies.
class BardTuneSystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Init(Ecs::Systems& systems) override;
    void Run(Ecs::Systems& systems) override;
    void Destroy(Ecs::Systems& systems) override;

private:
    struct Tune {
        Ecs::Entity bard;
        std::uint32_t loop = 0; ///< Engine::Audio::LoopId.
        bool heard = false;     ///< Still playing this frame.
    };

    Tune* TuneOf(Ecs::Entity bard);

    Engine::Audio* _audio = nullptr;
    const SoundMoments* _moments = nullptr;
    const SceneData* _sceneData = nullptr;
    std::vector<Tune> _tunes;
};

} // namespace Client
