/*
 * Builds a level's ECS world and system pipeline when its scene starts, drives it each frame and
 * tears it down with the scene. Start first checks that the shared services and scene references
 * are there, then creates the world, the systems and the per-level services, passes them to the
 * systems as one bundle of pointers and initialises the pipeline. A non-null `_systems` marks a
 * running level: Update and OnDestroy do nothing without it. Saving goes through the service
 * registry instead, so it does not depend on the pipeline.
 */
#include "game/core/GameStartup.h"

#include "engine/analytics/OutsideServices.h"
#include "engine/audio/Audio.h"
#include "engine/automation/Snapshot.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunControl.h"
#include "engine/core/SharedObjects.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiWorld.h"
#include "game/core/AnalyticsService.h"
#include "game/core/GameService.h"
#include "game/core/GameSnapshot.h"
#include "game/core/Pipeline.h"
#include "game/core/PipelineWiring.h"
#include "game/core/PlayerUpgradeService.h"
#include "game/core/Service.h"
#include "game/core/config/Config.h"
#include "game/core/pool/Pool.h"
#include "game/core/pool/TrailService.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"
#include "game/core/settings/PlayerSettings.h"
#include "game/services/AppLovin.h"
#include "game/views/CanvasView.h"
#include "game/views/SceneData.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <string_view>
#include <utility>
#include <vector>

namespace Client {
namespace {

/// Saves the registered state, if there is one; a failure goes to the log.
void SaveIfRegistered() {
    // Both lookups may come back null, for instance in a level scene started on its own; there is
    // then nothing to save.
    SaveService* save = Tavrine::Service<SaveService>::Get(false);
    Tavrine::SaveUtility* utility = Tavrine::Service<Tavrine::SaveUtility>::Get(false);
    if (!save || !utility)
        return;
    if (Engine::Status saved = save->Save(*utility); !saved)
        Engine::Log::Error("GameStartup: {}", saved.Err().Text());
}

} // namespace

// Defined here, where the services held by `unique_ptr` are complete types; the header merely
// forward-declares them.
GameStartup::GameStartup() = default;
GameStartup::~GameStartup() = default;

void GameStartup::Start() {
    Engine::SharedObjects& shared = Shared();
    // The start-up scene registers these; a level scene started on its own cannot play.
    Engine::OutsideServices* services = shared.Find<Engine::OutsideServices>();
    SaveService* registeredSave = Tavrine::Service<SaveService>::Get(false);
    AppLovin* appLovin = Tavrine::Service<AppLovin>::Get(false);
    Engine::Audio* audio = shared.Find<Engine::Audio>();
    SettingsService* settings = Tavrine::Service<SettingsService>::Get(false);
    // Collects every absent item before failing, so one report names them all: without the outside
    // services and `config` it reads "the outside services, config missing".
    std::vector<std::string_view> missing;
    // The first entry spells out `std::pair` to fix the element type; the braced entries after it
    // convert to that type.
    for (const auto& [present, name] : {std::pair{services != nullptr, "the outside services"},
                                        {registeredSave != nullptr, "the save service"},
                                        {appLovin != nullptr, "AppLovin"},
                                        {audio != nullptr, "the audio"},
                                        {settings != nullptr, "the settings"},
                                        {soundMoments != nullptr, "soundMoments"},
                                        {bool(sceneData), "sceneData"},
                                        {bool(canvasView), "canvasView"},
                                        {config != nullptr, "config"}})
        if (!present)
            missing.push_back(name);
    if (!missing.empty()) {
        Engine::Log::Error("GameStartup: the level cannot start: the start-up scene's services or the "
                           "level's references are missing");
        shared.Get<Engine::RunControl>().Fail(
            {.file = "",
             .where = "GameStartup",
             .expected = "the start-up scene's services and the level's references",
             .found = fmt::format("{} missing", fmt::join(missing, ", "))});
        // `_systems` is still null here, so later Update and OnDestroy calls do nothing.
        return;
    }
    // The pools live for the process: the first level scene makes them, later ones reuse them.
    if (!Tavrine::Service<Tavrine::PoolService>::IsRegistered())
        Tavrine::Service<Tavrine::PoolService>::Set(
            std::make_unique<Tavrine::PoolService>(shared.Get<Engine::SceneManager>()));
    if (!Tavrine::Service<Tavrine::TrailService>::IsRegistered())
        Tavrine::Service<Tavrine::TrailService>::Set(
            std::make_unique<Tavrine::TrailService>(shared.Get<Engine::SceneManager>()));

    Ecs::WorldConfig capacities;
    capacities.componentsPerEntity = 4;
    capacities.entitiesPerFilter = 32; // the soldiers of a full battle
    _world = std::make_unique<Ecs::World>(capacities);
    _systems = std::make_unique<Ecs::Systems>(*_world);
    // Set before the pipeline is filled and initialised, so that errors from those steps can reach
    // the log too.
    _systems->SetErrorHandler(
        [](std::string_view system, std::string_view what) { Engine::Log::Error("{}: {}", system, what); });
    AddLevelPipeline(*_systems);
    _gameService = std::make_unique<GameService>();
    // The dereferences here and below rely on the missing-items check above.
    _analyticsService = std::make_unique<AnalyticsService>(services->reporter, *registeredSave->levelSaves);
    _playerUpgradeService =
        std::make_unique<PlayerUpgradeService>(*registeredSave->upgradeSaves, config->upgrade);
    // Carries raw pointers and owns nothing; the per-level services stay owned by this object's
    // members, which outlast the pipeline.
    LevelObjects objects;
    objects.reporter = &services->reporter;
    objects.pools = Tavrine::Service<Tavrine::PoolService>::Get(false);
    objects.trails = Tavrine::Service<Tavrine::TrailService>::Get(false);
    objects.save = registeredSave;
    objects.saveUtility = Tavrine::Service<Tavrine::SaveUtility>::Get(false);
    objects.appLovin = appLovin;
    objects.canvasView = canvasView.Get();
    objects.gameService = _gameService.get();
    objects.analytics = _analyticsService.get();
    objects.playerUpgrades = _playerUpgradeService.get();
    objects.config = config;
    objects.sceneData = sceneData.Get();
    objects.time = &shared.Get<Engine::Time>();
    objects.random = &shared.Get<Engine::Random>();
    objects.input = &shared.Get<Engine::Input>();
    objects.scenes = &shared.Get<Engine::SceneManager>();
    objects.audio = audio;
    objects.soundMoments = soundMoments;
    objects.settings = settings;
    objects.library = library;
    objects.physics = &Engine::PhysicsWorld::Of(Object().GetScene());
    objects.ui = shared.Find<Engine::UiWorld>();
    // Must precede initialisation, so that the systems have their pointers by the time they are
    // initialised.
    InjectLevelObjects(*_systems, objects);
    // On failure the systems go before the world they were built on. Nothing has been registered
    // with the snapshot sources yet, so the early return in OnDestroy leaves nothing behind.
    if (!InitOrFail(*_systems, shared.Get<Engine::RunControl>(), "GameStartup")) {
        _systems.reset();
        _world.reset();
        return;
    }
    // Snapshot sources are optional: the level runs the same without them.
    Engine::SnapshotSources* sources = shared.Find<Engine::SnapshotSources>();
    if (sources)
        sources->RegisterWorld(*_world);
    // The snapshot keeps references to the world, the save service and the game service, so it
    // must not be used after any of them is gone.
    _snapshot =
        std::make_unique<GameSnapshot>(*_world, *registeredSave, Object().GetScene().Name(), *_gameService);
    if (sources)
        sources->SetGame(_snapshot.get());
}

void GameStartup::Update() {
    if (_systems)
        _systems->Run();
}

// Saves on losing focus; regaining it needs no work.
void GameStartup::OnApplicationFocus(bool focused) {
    if (focused)
        return;
    SaveIfRegistered();
    Engine::Log::Info("GameStartup.OnApplicationFocus:SaveService.Save");
}

// Saves whether or not the level started, since it needs just the registered services.
void GameStartup::OnApplicationQuit() {
    SaveIfRegistered();
    Engine::Log::Info("GameStartup.OnApplicationQuit:SaveService.Save");
}

// Undoes Start in reverse. A level that failed to start, or was already torn down, has no
// `_systems` and returns at once.
void GameStartup::OnDestroy() {
    if (!_systems)
        return;
    // Unregistering comes first, while the world and the snapshot still exist, so the sources keep
    // no pointer to a destroyed object.
    if (Engine::SnapshotSources* sources = Shared().Find<Engine::SnapshotSources>()) {
        sources->UnregisterWorld(*_world);
        sources->ClearGame(_snapshot.get());
    }
    _snapshot.reset();
    // The systems shut down while the world and the per-level services are still alive; the world
    // is freed last.
    _systems->Destroy();
    _systems.reset();
    _world.reset();
}

} // namespace Client
