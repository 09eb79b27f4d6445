#include "game/core/GameStartup.h"

#include "engine/Runtime.h"
#include "engine/analytics/OutsideServices.h"
#include "engine/automation/Snapshot.h"
#include "engine/core/Log.h"
#include "engine/ui/UiCanvas.h"
#include "game/core/AnalyticsService.h"
#include "game/core/GameService.h"
#include "game/core/GameSnapshot.h"
#include "game/core/Pipeline.h"
#include "game/core/PlayerUpgradeService.h"
#include "game/core/Service.h"
#include "game/core/config/Config.h"
#include "game/core/pool/Pool.h"
#include "game/core/pool/TrailService.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"
#include "game/services/AppLovin.h"
#include "game/views/CanvasView.h"
#include "game/views/SceneData.h"

namespace Client {
namespace {

/// Saves the registered state, if there is one; a failure goes to the log.
void SaveIfRegistered() {
    SaveService* save = Tavrine::Service<SaveService>::Get(false);
    Tavrine::SaveUtility* utility = Tavrine::Service<Tavrine::SaveUtility>::Get(false);
    std::string error;
    if (save && utility && !save->Save(*utility, error))
        Engine::Log::Error("GameStartup: {}", error);
}

} // namespace

GameStartup::GameStartup() = default;
GameStartup::~GameStartup() = default;

void GameStartup::Start() {
    Engine::Runtime& runtime = GetRuntime();
    // The start-up scene registers these; a level scene started on its own cannot play.
    Engine::OutsideServices* services = Engine::OutsideServices::Find(runtime);
    SaveService* registeredSave = Tavrine::Service<SaveService>::Get(false);
    AppLovin* appLovin = Tavrine::Service<AppLovin>::Get(false);
    if (!services || !registeredSave || !appLovin || !sceneData || !canvasView || !config) {
        Engine::Log::Error("GameStartup: the level cannot start: the start-up scene's services or the "
                           "level's references are missing");
        return;
    }
    // The pools live for the process: the first level scene makes them, later ones reuse them.
    if (!Tavrine::Service<Tavrine::PoolService>::IsRegistered())
        Tavrine::Service<Tavrine::PoolService>::Set(std::make_unique<Tavrine::PoolService>(runtime.Scenes()));
    if (!Tavrine::Service<Tavrine::TrailService>::IsRegistered())
        Tavrine::Service<Tavrine::TrailService>::Set(
            std::make_unique<Tavrine::TrailService>(runtime.Scenes()));

    Ecs::WorldConfig capacities;
    capacities.componentsPerEntity = 4;
    capacities.entitiesPerFilter = 8;
    _world = std::make_unique<Ecs::World>(capacities);
    _systems = std::make_unique<Ecs::Systems>(*_world);
    _systems->SetErrorHandler(
        [](std::string_view system, std::string_view what) { Engine::Log::Error("{}: {}", system, what); });
    AddLevelPipeline(*_systems);

    SaveService& save = *registeredSave;
    Engine::EventReporter& reporter = services->reporter;
    _gameService = std::make_unique<GameService>();
    _analyticsService = std::make_unique<AnalyticsService>(reporter, *save.levelSaves);
    _playerUpgradeService = std::make_unique<PlayerUpgradeService>(*save.upgradeSaves, config->upgrade);
    _systems->Inject(reporter)
        .Inject(*Tavrine::Service<Tavrine::PoolService>::Get(false))
        .Inject(*Tavrine::Service<Tavrine::TrailService>::Get(false))
        .Inject(save)
        .Inject(*save.moneyService)
        .Inject(*save.upgradeSaves)
        .Inject(*save.levelSaves)
        .Inject(*save.playerSaves)
        .Inject(*save.netServiceSaves)
        .Inject(*appLovin)
        .Inject(*canvasView);
    if (Engine::UiCanvas* canvas = canvasView->Canvas())
        _systems->AttachUiEmitter(canvas->Emitter());
    _systems->Inject(*_gameService)
        .Inject(*config)
        .Inject(config->specialUnitButtonConfig)
        .Inject(config->playerExperience)
        .Inject(config->upgradePopupConfig)
        .Inject(config->level)
        .Inject(config->levelGroupConfig)
        .Inject(config->wavePointSharedConfig)
        .Inject(*sceneData)
        .Inject(*_analyticsService)
        .Inject(*_playerUpgradeService);
    // The engine's own services, which the systems reach only through injection.
    _systems->Inject(*Tavrine::Service<Tavrine::SaveUtility>::Get(false))
        .Inject(runtime.GetTime())
        .Inject(runtime.GetInput())
        .Inject(runtime.Scenes());
    _systems->Init();
    Engine::SnapshotSources::Of(runtime).RegisterWorld(*_world);
    _snapshot = std::make_unique<GameSnapshot>(runtime, *_world, save, Object().GetScene().Name());
    Engine::SnapshotSources::Of(runtime).SetGame(_snapshot.get());
}

void GameStartup::Update() {
    if (_systems)
        _systems->Run();
}

void GameStartup::OnApplicationFocus(bool focused) {
    if (focused)
        return;
    SaveIfRegistered();
    Engine::Log::Info("GameStartup.OnApplicationFocus:SaveService.Save");
}

void GameStartup::OnApplicationQuit() {
    SaveIfRegistered();
    Engine::Log::Info("GameStartup.OnApplicationQuit:SaveService.Save");
}

void GameStartup::OnDestroy() {
    if (!_systems)
        return;
    Engine::SnapshotSources::Of(GetRuntime()).UnregisterWorld(*_world);
    Engine::SnapshotSources::Of(GetRuntime()).ClearGame(_snapshot.get());
    _snapshot.reset();
    _systems->Destroy();
    _systems.reset();
    _world.reset();
}

} // namespace Client
