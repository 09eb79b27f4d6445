/*
 * Runs a small ECS world with one level-loading system and asks it for the saved current level
 * once the ads SDK is ready or the wait runs out. Start wires the systems before it starts the
 * routine, Update runs them and OnDestroy tears them down. A null _systems means that setup failed
 * or has ended, and Update and OnDestroy then do nothing.
 */
#include "game/core/AppInitStartup.h"

#include "engine/ads/AdsSdk.h"
#include "engine/core/Log.h"
#include "engine/core/RunControl.h"
#include "engine/core/SharedObjects.h"
#include "engine/scene/SceneManager.h"
#include "game/components/Game.h"
#include "game/core/PipelineWiring.h"
#include "game/core/Service.h"
#include "game/core/config/Config.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"
#include "game/systems/game/LevelGroupLoadSystem.h"

namespace Client {

void AppInitStartup::Start() {
    _world = std::make_unique<Ecs::World>();
    _systems = std::make_unique<Ecs::Systems>(*_world);
    _systems->SetErrorHandler(
        [](std::string_view system, std::string_view what) { Engine::Log::Error("{}: {}", system, what); });
    _systems->Add<LevelGroupLoadSystem>();
    SaveService& save = *Tavrine::Service<SaveService>::Get(false);
    _systems->Inject(config->level)
        .Inject(config->levelGroupConfig)
        .Inject(save)
        .Inject(*save.levelSaves)
        .Inject(*Tavrine::Service<Tavrine::SaveUtility>::Get(false))
        .Inject(Shared().Get<Engine::SceneManager>());
    // The systems hold a reference to the world, so they are released first; returning here also
    // keeps the routine from using a null _world.
    if (!InitOrFail(*_systems, Shared().Get<Engine::RunControl>(), "AppInitStartup")) {
        _systems.reset();
        _world.reset();
        return;
    }
    StartRoutine(LevelLoadProcess());
}

void AppInitStartup::Update() {
    if (_systems)
        _systems->Run();
}

void AppInitStartup::OnDestroy() {
    if (!_systems)
        return;
    _systems->Destroy();
    _systems.reset();
    _world.reset();
}

Engine::Routine AppInitStartup::LevelLoadProcess() {
    int counter = 0;
    co_await Engine::WaitForSecondsRealtime(1);
    // Looks the SDK up on each call, so one registered during the wait is still noticed.
    auto sdkReady = [this] {
        const Engine::AdsSdk* sdk = Shared().Find<Engine::AdsSdk>();
        return sdk && sdk->IsInitialized();
    };
    while (!sdkReady()) {
        // The seventh failed check ends the wait: one second before the loop and six inside it,
        // about 7 seconds in all.
        ++counter;
        if (counter >= 7)
            break;
        co_await Engine::WaitForSecondsRealtime(1);
    }
    _world->Get<Components::LevelLoadCurrentCmd>(_world->NewEntity());
}

} // namespace Client
