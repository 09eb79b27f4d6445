/*
 * Keeps one audio loop per bard that is playing music and sets its volume from the camera's
 * distance. Each run clears the heard marks, sets them again for bards still playing, and then
 * stops and removes the loops left unmarked. That sweep covers a bard that changed state, lost its
 * view or died, without needing an event for it.
 */
#include "game/systems/game/BardTuneSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/audio/Audio.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Character.h"
#include "game/core/config/SoundMoments.h"
#include "game/views/CharacterView.h"
#include "game/views/SceneData.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Client {

using namespace Components;

void BardTuneSystem::Inject(const Ecs::Shared& shared) {
    _audio = &shared.Get<Engine::Audio>();
    _moments = &shared.Get<SoundMoments>();
    _sceneData = &shared.Get<SceneData>();
}

void BardTuneSystem::Init(Ecs::Systems&) {
    _tunes.reserve(8);
}

void BardTuneSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    if (_moments->bardTune.empty())
        return;
    const Engine::SceneObject* camera = _sceneData->cameraTransform.Get();
    for (Tune& tune : _tunes)
        tune.heard = false;
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Character, AiBard>>()) {
        const CharacterView* view = world.Get<Character>(e).view.Get();
        if (!view || world.Get<AiBard>(e).state != AiBard::State::PlayMusic)
            continue;
        // Without a camera the distance counts as 0, so the tune plays at full volume.
        const float distance = camera ? glm::distance(camera->Position(), view->Object().Position()) : 0;
        // With a hearing distance of 20, a bard 5 away plays at 0.75 and one 25 away at 0; the
        // silent loop keeps running, so the tune goes on from there when the camera nears.
        const float volume = std::clamp(1 - distance / _moments->bardHearingDistance, 0.f, 1.f);
        Tune* tune = TuneOf(e);
        // The pointer is used only within this pass, since a later emplace_back may move the
        // elements.
        if (!tune)
            tune = &_tunes.emplace_back(Tune{e, _audio->StartLoop(_moments->bardTune, volume), false});
        else
            _audio->SetLoopVolume(tune->loop, volume);
        tune->heard = true;
    }
    std::erase_if(_tunes, [this](const Tune& tune) {
        if (!tune.heard)
            _audio->StopLoop(tune.loop);
        return !tune.heard;
    });
}

// Loops don't end by themselves, so those still running are stopped with the system.
void BardTuneSystem::Destroy(Ecs::Systems&) {
    for (const Tune& tune : _tunes)
        _audio->StopLoop(tune.loop);
    _tunes.clear();
}

BardTuneSystem::Tune* BardTuneSystem::TuneOf(Ecs::Entity bard) {
    const auto found =
        std::find_if(_tunes.begin(), _tunes.end(), [&](const Tune& t) { return t.bard == bard; });
    return found == _tunes.end() ? nullptr : &*found;
}

} // namespace Client
