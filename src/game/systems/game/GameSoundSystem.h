#pragma once

#include "ecs/System.h"
#include "game/components/Game.h"
#include "game/core/config/SoundMoments.h"

#include <cstdint>

namespace Engine {
class Audio;
struct Time;
} // namespace Engine

namespace Ecs {
class World;
}

namespace Client {

class AppLovin;

/// The one place where the game's moments become sounds. It runs after every other step and
/// watches what the frame left behind: the events of this frame (each lives exactly one pipeline
/// cycle, so a step after all others sees each one once), the level's phase, the door's health and
/// the advertising wrapper's reward flags.
/// Which sound a moment plays, and the music of each phase, come from content (SoundMoments).
class GameSoundSystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Init(Ecs::Systems& systems) override;
    void Run(Ecs::Systems& systems) override;

private:
    /// Plays `moment` once for every entity holding `Event` (and none of `Exclude`).
    template <class Event, class... Exclude> void Each(SoundMoment moment);
    void Play(SoundMoment moment, int variant = 0);
    void Phase();
    void SlingStretch();
    void Shots();
    void Attacks();
    void Buttons();
    void DoorBlows();
    void Coins();
    void VideoReward();

    Ecs::World* _world = nullptr;
    Engine::Audio* _audio = nullptr;
    const SoundMoments* _moments = nullptr;
    const Engine::Time* _time = nullptr;
    const AppLovin* _appLovin = nullptr;
    Components::Game::State _phase = Components::Game::State::None;
    bool _phaseKnown = false;
    std::int32_t _doorHealth = -1;
    int _coinStreak = 0;
    double _lastCoinAt = -1e9;
    bool _stretched = false; ///< Either aiming scheme held the sling stretched last frame.
    bool _rewarded = false;  ///< The last rewarded video's reward, as last seen.
};

} // namespace Client
