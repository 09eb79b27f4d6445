/*
 * Plays the game's sounds by watching the world, so the systems that cause them need not know
 * about audio. Some sounds answer event components, one for each matching entity; others come from
 * comparing a state with the one remembered from the last run, such as the phase, the sling, the
 * door's health and the video reward. The events are only read, so this system must run while they
 * still exist. Effects go through Play, while music goes straight to the audio engine.
 */
#include "game/systems/game/GameSoundSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/ui/UiEvents.h"
#include "game/components/Character.h"
#include "game/components/Coins.h"
#include "game/components/Combat.h"
#include "game/components/Projectiles.h"
#include "game/components/Slingshot.h"
#include "game/services/AppLovin.h"

#include <algorithm>

namespace Client {

using namespace Components;

void GameSoundSystem::Inject(const Ecs::Shared& shared) {
    _audio = &shared.Get<Engine::Audio>();
    _moments = &shared.Get<SoundMoments>();
    _time = &shared.Get<Engine::Time>();
    _appLovin = &shared.Get<AppLovin>();
}

void GameSoundSystem::Init(Ecs::Systems& systems) {
    _world = &systems.GetWorld();
    // Starting from the present flags means only a reward earned after this point is heard.
    _rewarded = _appLovin->rewardedVideoFinished && _appLovin->rewardedVideoRewardEarned; // an old one
}

void GameSoundSystem::Run(Ecs::Systems&) {
    Phase();
    Buttons();
    SlingStretch();
    Shots();
    Each<StoneBurstEvent>(SoundMoment::StoneBurst);
    Each<ArrowHitEvent>(SoundMoment::ArrowHit);
    Each<CharacterOfSlingshotLandEvent>(SoundMoment::UnitLand);
    Each<CharacterOfSlingshotStandUpEvent>(SoundMoment::UnitStand);
    Attacks();
    // The door is left out because its end has its own sound, played from DoorDestroyEvent.
    Each<HealthZeroEvent, Door>(SoundMoment::Death);
    DoorBlows();
    Each<DoorDestroyEvent>(SoundMoment::DoorBreak);
    Coins();
    VideoReward();
}

// Entities that carry one of the Exclude components stay silent; with none given, each entity with
// the event plays the sound once.
template <class Event, class... Exclude> void GameSoundSystem::Each(SoundMoment moment) {
    for ([[maybe_unused]] Ecs::Entity e : _world->Filter<Ecs::Inc<Event>, Ecs::Exc<Exclude...>>())
        Play(moment);
}

void GameSoundSystem::Play(SoundMoment moment, int variant) {
    // A moment with no sound set is silent, so callers need not check.
    if (const std::string& sound = _moments->Sound(moment); !sound.empty())
        _audio->Play(sound, variant);
}

void GameSoundSystem::Phase() {
    for (Ecs::Entity e : _world->Filter<Ecs::Inc<Game>>()) {
        const Game::State phase = _world->Get<Game>(e).state;
        // Music and jingles start only on a change of phase. _phaseKnown lets the first phase
        // through even if it equals the initial value of _phase.
        if (_phaseKnown && phase == _phase)
            continue;
        _phaseKnown = true;
        _phase = phase;
        switch (phase) {
        case Game::State::Lobby:
            _audio->PlayMusic(_moments->lobbyMusic, _moments->musicFadeSeconds);
            break;
        case Game::State::Game:
            Play(SoundMoment::LevelStart);
            _audio->PlayMusic(_moments->battleMusic, _moments->musicFadeSeconds);
            break;
        case Game::State::Fail:
            _audio->StopMusic(_moments->musicFadeSeconds);
            Play(SoundMoment::LevelFail);
            break;
        case Game::State::None: // the victory sequence
            _audio->StopMusic(_moments->musicFadeSeconds);
            Play(SoundMoment::LevelWin);
            break;
        }
    }
}

void GameSoundSystem::SlingStretch() {
    // Both control schemes feed one flag, so the sound doesn't depend on which of them is in use.
    bool stretched = false;
    for (Ecs::Entity e : _world->Filter<Ecs::Inc<SlingshotControllA>>())
        stretched |= _world->Get<SlingshotControllA>(e).state == SlingshotControllA::State::Stretched;
    for (Ecs::Entity e : _world->Filter<Ecs::Inc<SlingshotControllB>>())
        stretched |= _world->Get<SlingshotControllB>(e).state == SlingshotControllB::State::Stretched;
    // Plays on the step from slack to stretched only; holding the sling stretched doesn't repeat
    // it.
    if (stretched && !_stretched)
        Play(SoundMoment::SlingStretch);
    _stretched = stretched;
}

void GameSoundSystem::Shots() {
    // The item shot is still the loaded one: the next load waits for the reload.
    for (Ecs::Entity e : _world->Filter<Ecs::Inc<SlingshotShotEvent, Slingshot>>()) {
        Play(SoundMoment::SlingRelease);
        switch (_world->Get<Slingshot>(e).queueType) {
        case PlayerLockItemConfig::Type::Stone:
            Play(SoundMoment::StoneWhoosh);
            break;
        case PlayerLockItemConfig::Type::Arrow:
            Play(SoundMoment::ArrowRelease);
            break;
        // A unit adds no flight sound of its own here, only the sling's release above.
        case PlayerLockItemConfig::Type::Unit:
            break;
        }
    }
}

void GameSoundSystem::Attacks() {
    for (Ecs::Entity e : _world->Filter<Ecs::Inc<CharacterAttackEvent>>())
        Play(_world->Get<CharacterAttackEvent>(e).ranged ? SoundMoment::BowShot : SoundMoment::SwordBlow);
}

void GameSoundSystem::Buttons() {
    for (Ecs::Entity e : _world->Filter<Ecs::Inc<Engine::UiClickEvent>>()) {
        const std::string& widget = _world->Get<Engine::UiClickEvent>(e).widgetName;
        const auto& silent = _moments->silentButtons;
        // Names are compared whole, so a button is silenced only by its exact widget name.
        if (std::find(silent.begin(), silent.end(), widget) == silent.end())
            Play(SoundMoment::ButtonClick);
    }
}

void GameSoundSystem::DoorBlows() {
    for (Ecs::Entity e : _world->Filter<Ecs::Inc<Door, Health>>()) {
        const std::int32_t health = _world->Get<Health>(e).cur;
        // Health falling from 100 to 80 plays a blow, while 80 to 0 is left to the breaking sound.
        // Several hits in one frame give one blow, since only the total change is seen. A negative
        // remembered value means there is nothing to compare with yet.
        if (_doorHealth >= 0 && health < _doorHealth && health > 0)
            Play(SoundMoment::DoorBlow);
        _doorHealth = health;
    }
}

void GameSoundSystem::Coins() {
    for ([[maybe_unused]] Ecs::Entity e : _world->Filter<Ecs::Inc<CoinMoverFinishEvent>>()) {
        // Coins of one flight arrive close together and climb in pitch; a pause starts again low.
        if (_time->time - _lastCoinAt > _moments->coinStreakSeconds)
            _coinStreak = 0;
        _lastCoinAt = _time->time;
        // The streak is the variant number. With a pause limit of 0.5 s, coins at 1.0, 1.2 and 1.9
        // s get variants 0, 1 and 0, because the last gap of 0.7 s resets it.
        Play(SoundMoment::CoinArrival, _coinStreak++);
    }
}

void GameSoundSystem::VideoReward() {
    const bool rewarded = _appLovin->rewardedVideoFinished && _appLovin->rewardedVideoRewardEarned;
    // Both flags can stay set for many frames, so only the moment they first hold together plays
    // the sound.
    if (rewarded && !_rewarded)
        Play(SoundMoment::VideoReward);
    // Stored on each run, so once a flag is cleared the next reward is heard again.
    _rewarded = rewarded;
}

} // namespace Client
