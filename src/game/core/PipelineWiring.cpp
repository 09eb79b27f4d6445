/*
 * Hands the level's shared objects to a pipeline whose steps are already added, then initialises
 * it and turns step failures into a failed run. InjectLevelObjects() must come before
 * InitOrFail(), and the pipeline may run only if the latter returns true.
 */
#include "game/core/PipelineWiring.h"

#include "engine/analytics/EventReporter.h"
#include "engine/audio/Audio.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunControl.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiWorld.h"
#include "game/core/AnalyticsService.h"
#include "game/core/GameService.h"
#include "game/core/PlayerUpgradeService.h"
#include "game/core/config/Config.h"
#include "game/core/config/SoundMoments.h"
#include "game/core/pool/Pool.h"
#include "game/core/pool/TrailService.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"
#include "game/core/settings/PlayerSettings.h"
#include "game/services/AppLovin.h"
#include "game/views/CanvasView.h"
#include "game/views/SceneData.h"

#include <fmt/format.h>

namespace Client {
namespace {

// Inject() is given a reference, so a null pointer has to be stopped here; the object is then
// simply not injected.
template <class T> void InjectIfSet(Ecs::Systems& systems, T* object) {
    if (object)
        systems.Inject(*object);
}

} // namespace

void InjectLevelObjects(Ecs::Systems& systems, const LevelObjects& objects) {
    InjectIfSet(systems, objects.reporter);
    InjectIfSet(systems, objects.pools);
    InjectIfSet(systems, objects.trails);
    // The parts are injected beside the service, so a system can ask for one of them alone. They
    // are dereferenced unchecked: a save service passed in must have all five.
    if (SaveService* save = objects.save) {
        systems.Inject(*save)
            .Inject(*save->moneyService)
            .Inject(*save->upgradeSaves)
            .Inject(*save->levelSaves)
            .Inject(*save->playerSaves)
            .Inject(*save->netServiceSaves);
    }
    InjectIfSet(systems, objects.saveUtility);
    InjectIfSet(systems, objects.appLovin);
    if (CanvasView* canvasView = objects.canvasView) {
        systems.Inject(*canvasView);
        // The canvas view is injected even when it has no canvas; only the emitter is then left
        // unattached. Attaching places the removal of UI events after the steps added so far, so
        // steps added later would run behind it.
        if (Engine::UiCanvas* canvas = canvasView->Canvas())
            canvas->Emitter().Attach(systems);
    }
    InjectIfSet(systems, objects.gameService);
    InjectIfSet(systems, objects.analytics);
    InjectIfSet(systems, objects.playerUpgrades);
    if (Config* config = objects.config) {
        systems.Inject(*config)
            .Inject(config->specialUnitButtonConfig)
            .Inject(config->playerExperience)
            .Inject(config->upgradePopupConfig)
            .Inject(config->level)
            .Inject(config->levelGroupConfig)
            .Inject(config->wavePointSharedConfig);
    }
    InjectIfSet(systems, objects.sceneData);
    InjectIfSet(systems, objects.time);
    InjectIfSet(systems, objects.random);
    InjectIfSet(systems, objects.input);
    InjectIfSet(systems, objects.scenes);
    InjectIfSet(systems, objects.audio);
    InjectIfSet(systems, objects.soundMoments);
    InjectIfSet(systems, objects.settings);
    InjectIfSet(systems, objects.library);
    InjectIfSet(systems, objects.physics);
    InjectIfSet(systems, objects.ui);
}

// Logs each failure under `owner`, but passes the run a single summary.
bool InitOrFail(Ecs::Systems& systems, Engine::RunControl& run, std::string_view owner) {
    const std::vector<Ecs::StepFailure> failures = systems.Init();
    if (failures.empty())
        return true;
    for (const Ecs::StepFailure& failure : failures)
        Engine::Log::Error("{}: {}", owner, failure.Text());
    // front() is valid because the empty case has returned. Three failures give the first one's
    // text followed by ", and 2 more"; a single one gives its text alone.
    std::string found = failures.front().Text();
    if (failures.size() > 1)
        found += fmt::format(", and {} more", failures.size() - 1);
    run.Fail({.file = "",
              .where = std::string(owner),
              .expected = "every step of the pipeline wired",
              .found = found});
    return false;
}

} // namespace Client
