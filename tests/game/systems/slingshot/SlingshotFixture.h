/*
 * Runs the slingshot's systems inside a real engine scene, so tests can drive them with frames and
 * pointer events. Content is loaded once per suite; SetUp then registers and loads a level whose
 * build callback makes the ground, the camera, the world and the systems. A behaviour in that
 * scene runs the systems in its update, so time passes for them through the runtime's frames. A
 * test calls MakeSlingshot first, moves on with Press, Release, Frames or Seconds, and reads the
 * outcome from the world's components.
 */
#pragma once

#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/Runtime.h"
#include "engine/content/ContentLibrary.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "game/components/Combat.h"
#include "game/components/Projectiles.h"
#include "game/components/Slingshot.h"
#include "game/core/GameBoot.h"
#include "game/core/GameService.h"
#include "game/core/pool/Pool.h"
#include "game/core/pool/TrailService.h"
#include "game/core/save/PlayerSaves.h"
#include "game/core/save/UpgradeSaves.h"
#include "game/systems/slingshot/ArrowRemoveSystem.h"
#include "game/systems/slingshot/ArrowSystem.h"
#include "game/systems/slingshot/ProjectileStoneSystem.h"
#include "game/systems/slingshot/SlingshotControllASystem.h"
#include "game/systems/slingshot/SlingshotControllBSystem.h"
#include "game/systems/slingshot/SlingshotCreateProjectineSystem.h"
#include "game/systems/slingshot/SlingshotProjectileUpdateSystem.h"
#include "game/systems/slingshot/SlingshotProjectilesSystem.h"
#include "game/systems/slingshot/SlingshotQueueSystem.h"
#include "game/systems/slingshot/SlingshotReloadSystem.h"
#include "game/systems/slingshot/SlingshotShotSystem.h"
#include "game/views/SceneData.h"
#include "game/views/SlingshotView.h"

#include <gtest/gtest.h>
#include <memory>

namespace Client::Test {

/// Runs the slingshot's systems in the level's update, as the level's start-up does.
class SystemsRunner : public Engine::Behaviour {
public:
    Ecs::Systems* systems = nullptr;
    void Update() override {
        // Build sets the pointer after AddBehaviour has returned, so until then an update has
        // nothing to run.
        if (systems)
            systems->Run();
    }
};

/// A level with the game's own slingshot, stone and arrow content over a flat ground, and the
/// slingshot's systems in the level's order. The slingshot entity is made as the level set-up does.
class SlingshotFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        assets = std::make_unique<GameAssets>();
        library = std::make_unique<Engine::ContentLibrary>();
        // The outcome is kept as text because this runs before the tests; SetUp turns it into a
        // failure of each test.
        const Engine::Status loaded = GameBoot::LoadContent(SLINGSHOT_CONTENT_DIR, *assets, *library, {});
        contentError = loaded ? "" : loaded.Err().Text();
    }
    static void TearDownTestSuite() {
        library.reset();
        assets.reset();
    }

    void SetUp() override {
        // Failed here, not in the suite's set-up, where gtest would only skip the tests.
        ASSERT_TRUE(contentError.empty()) << contentError;
        playerSaves.openUnitsCount = 2; // a fresh save: the stone and the arrow
        // Physics goes in before the scene is loaded because Build asks for the scene's
        // PhysicsWorld.
        Engine::PhysicsWorld::Install(runtime, library->Physics());
        // This only registers the callback. The view, the scene data, the physics pointer, the
        // world and the systems stay unset until the scene is loaded and Build runs.
        runtime.Scenes().Register("Level", [this](Engine::Scene& scene) { Build(scene); });
        runtime.Scenes().LoadScene("Level");
        runtime.Frame(dt, dt, false);
    }
    // Members are destroyed in reverse order, so the systems and the world go before the runtime.
    // Shutting down here ends the scene while the pointer held by its SystemsRunner is still
    // valid.
    void TearDown() override { runtime.Shutdown(); }

    void Build(Engine::Scene& scene) {
        Engine::SceneObject& ground = scene.CreateObject("Ground");
        ground.SetPosition({0, -0.5f, 30});
        ground.AddBehaviour<Engine::Collider>().SetBox({200, 1, 200});
        Engine::SceneObject& camera = runtime.Scenes().Instantiate(*library->FindTemplate("LevelCamera"));
        camera.SetPositionAndRotation({0, 5.6f, -9.5f},
                                      glm::angleAxis(glm::radians(17.f), glm::vec3(1, 0, 0)));
        view = camera.Find("Slingshot")->GetBehaviour<SlingshotView>();
        sceneData = &scene.CreateObject("Game").AddBehaviour<SceneData>();
        sceneData->projectileTrailPrefab = library->FindTemplate("StoneTrail");
        physics = &Engine::PhysicsWorld::Of(scene);
        // Comes after the scene data and physics are set, since AddSystems dereferences both when
        // it injects them.
        AddSystems();
        scene.CreateObject("Systems").AddBehaviour<SystemsRunner>().systems = systems.get();
    }

    void AddSystems() {
        using Method = SlingshotQueueSystem::Method;
        using namespace Components;
        world = std::make_unique<Ecs::World>();
        systems = std::make_unique<Ecs::Systems>(*world);
        // The order decides how long a one-frame record lives, as DelHere removes it at its own
        // place in the run. SlingshotShotCmd goes after the second queue system, so that one can
        // still see which shot to trim the queue for. SlingshotReloadEvent goes just before the
        // reload system that raises it, so an event raised in one frame is still there for the
        // earlier systems in the next.
        systems->Add<SlingshotQueueSystem>(Method::Create)
            .Add<SlingshotControllASystem>()
            .Add<SlingshotControllBSystem>()
            .Add<SlingshotCreateProjectineSystem>()
            .DelHere<SlingshotCreateProjectileCmd>()
            .DelHere<SlingshotShotEvent>()
            .Add<SlingshotShotSystem>()
            .Add<SlingshotQueueSystem>(Method::UpdateQueueAfterShot)
            .DelHere<SlingshotShotCmd>()
            .Add<SlingshotProjectilesSystem>()
            .Add<SlingshotProjectileUpdateSystem>()
            .DelHere<SlingshotReloadEvent>()
            .Add<SlingshotReloadSystem>()
            .Add<ArrowSystem>()
            .Add<ArrowRemoveSystem>()
            .Add<ProjectileStoneSystem>();
        // The systems work on the fixture's own objects, so a test may change a save after this
        // and the next run sees it.
        systems->Inject(playerSaves)
            .Inject(assets->config)
            .Inject(assets->config.playerExperience)
            .Inject(assets->config.specialUnitButtonConfig)
            .Inject(assets->config.upgradePopupConfig)
            .Inject(gameService)
            .Inject(*sceneData)
            .Inject(upgradeSaves)
            .Inject(pools)
            .Inject(trails)
            .Inject(*library)
            .Inject(runtime.GetTime())
            .Inject(runtime.GetInput())
            .Inject(runtime.GetRandom())
            .Inject(*physics)
            .Inject(runtime.Scenes());
        ASSERT_TRUE(systems->Init().empty());
    }

    /// The slingshot entity as the level set-up makes it.
    Ecs::Entity MakeSlingshot(PlayerControllType scheme = PlayerControllType::A) {
        using namespace Components;
        slingshot = world->NewEntity();
        world->Get<Slingshot>(slingshot).Init(view);
        world->Get<CameraControll>(slingshot);
        // An entity gets one scheme's component, which decides which of the two control systems
        // handles it.
        if (scheme == PlayerControllType::A)
            world->Get<SlingshotControllA>(slingshot);
        else
            world->Get<SlingshotControllB>(slingshot);
        // A request, not the queue itself: the queue system builds the queue on its next run and
        // removes the request. Saves that shape the queue must be set before that run.
        world->Get<SlingshotQueueCreate>(slingshot);
        return slingshot;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.Frame(dt, dt, false);
    }
    // Adding a half rounds to the nearest frame, since a plain cast would drop one when the
    // division falls just short. For example 0.2 s gives about 12, then 12.5, then 12 frames.
    void Seconds(float seconds) { Frames(int(seconds / dt + 0.5f)); }
    // Press and Release use the same point, so the pointer does not travel between them. They only
    // push the event; a frame must follow for the systems to react.
    void Press() { runtime.GetInput().Push(Engine::InputEvent::PointerDown({640, 300})); }
    void Release() { runtime.GetInput().Push(Engine::InputEvent::PointerUp({640, 300})); }
    /// Runs frames until the slingshot is charged and loaded (at most 5 s).
    void UntilLoaded() {
        for (int i = 0; i < 300 && !Loaded(); ++i)
            Frames(1);
        ASSERT_TRUE(Loaded());
    }
    // Both conditions are needed: projectiles must be in the sling and the cooldown must be over.
    bool Loaded() { return world->Has<Components::SlingshotProjectiles>(slingshot) && !Reloading(); }
    bool Reloading() { return world->Has<Components::SlingshotReload>(slingshot); }
    Components::Slingshot& Sling() { return world->Get<Components::Slingshot>(slingshot); }
    template <class T> std::size_t Count() { return world->Count<T>(); }

    static inline std::unique_ptr<GameAssets> assets;
    static inline std::unique_ptr<Engine::ContentLibrary> library;
    static inline std::string contentError;
    static constexpr float dt = 1.f / 60;

    // Declared before the pools and trails, which are built from its scene manager and must be
    // gone before it.
    Engine::Runtime runtime;
    Tavrine::PoolService pools{runtime.Scenes()};
    Tavrine::TrailService trails{runtime.Scenes()};
    PlayerSaves playerSaves;
    UpgradeSaves upgradeSaves;
    GameService gameService;
    SlingshotView* view = nullptr;
    SceneData* sceneData = nullptr;
    Engine::PhysicsWorld* physics = nullptr;
    // Declared before the systems that are built on it, so it outlives them.
    std::unique_ptr<Ecs::World> world;
    std::unique_ptr<Ecs::Systems> systems;
    Ecs::Entity slingshot;
};

} // namespace Client::Test
