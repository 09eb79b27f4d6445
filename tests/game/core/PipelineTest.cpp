/*
 * Builds the level's whole chain of systems without a level scene and checks how it is wired. The
 * fixture gathers the objects the steps ask for into one set, which a test may thin out before the
 * systems are added, injected and initialised. Initialising then reports a failure for each step
 * whose object is absent, and the tests compare the type it names. The remaining tests run one
 * full pass to see which records survive it, and check the numbering of the step table.
 */
#include "game/core/Pipeline.h"

#include "ecs/PipelineReady.h"
#include "engine/audio/Audio.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiEvents.h"
#include "game/components/Character.h"
#include "game/components/Combat.h"
#include "game/components/Game.h"
#include "game/components/Slingshot.h"
#include "game/core/AnalyticsService.h"
#include "game/core/GameService.h"
#include "game/core/PipelineWiring.h"
#include "game/core/PlayerUpgradeService.h"
#include "game/core/config/SoundMoments.h"
#include "game/core/pool/Pool.h"
#include "game/core/pool/TrailService.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"
#include "game/core/settings/PlayerSettings.h"
#include "game/services/ServicesFixture.h"
#include "game/views/CanvasView.h"
#include "game/views/SceneData.h"

#include <functional>
#include <gtest/gtest.h>

namespace Client {
namespace {

using namespace Components;

/// The level pipeline with every object the level scene's start-up hands it, built here.
class PipelineTest : public ::testing::Test, public Client::Test::ServicesFixture {
protected:
    // Stores addresses only, so whatever is listed here must outlive the systems' use of it. The
    // canvas and the scene data are bare behaviours with none of their references set, which is
    // enough to initialise the steps.
    PipelineTest() {
        objects.reporter = &services->reporter;
        objects.pools = &pools;
        objects.trails = &trails;
        objects.save = &save;
        objects.saveUtility = &utility;
        objects.appLovin = &Start();
        objects.canvasView = &runtime.Scenes().CreateObject("Canvas").AddBehaviour<CanvasView>();
        objects.gameService = &gameService;
        objects.analytics = &analytics;
        objects.playerUpgrades = &playerUpgrades;
        objects.config = &config;
        objects.sceneData = &runtime.Scenes().CreateObject("Game").AddBehaviour<SceneData>();
        objects.time = &runtime.GetTime();
        objects.random = &runtime.GetRandom();
        objects.input = &runtime.GetInput();
        objects.scenes = &runtime.Scenes();
        objects.audio = &audio;
        objects.soundMoments = &moments;
        objects.settings = &settings;
        objects.library = &library;
        objects.physics = &Engine::PhysicsWorld::Of(runtime.Scenes().Active());
    }
    // The body runs before the members are destroyed, so the runtime shuts down while the pools,
    // trails and audio it may still touch exist.
    ~PipelineTest() override { runtime.Shutdown(); }

    /// The pipeline as the level builds it, with `objects` injected and the test's UI emitter attached.
    void Build() {
        AddLevelPipeline(systems);
        InjectLevelObjects(systems, objects);
        emitter.Attach(systems);
    }

    Engine::ContentLibrary library;
    // Declaration order is initialisation order: the save is read through `utility`, analytics and
    // upgrades take parts of the save, the settings need `audio`, and `systems` needs `world`.
    Tavrine::SaveUtility utility{folder};
    SaveService save = SaveService::Load(utility);
    Tavrine::PoolService pools{runtime.Scenes()};
    Tavrine::TrailService trails{runtime.Scenes()};
    GameService gameService;
    AnalyticsService analytics{services->reporter, *save.levelSaves};
    PlayerUpgradeService playerUpgrades{*save.upgradeSaves, config.upgrade};
    Engine::Audio audio{std::make_unique<Engine::SilentAudioDevice>()};
    SoundMoments moments;
    SettingsService settings{folder, audio};
    LevelObjects objects;
    Ecs::World world;
    Ecs::Systems systems{world};
    Engine::UiEmitter emitter;
};

TEST_F(PipelineTest, EveryStepGetsWhatItNeedsFromTheLevelsObjects) {
    Build();
    EXPECT_TRUE(EcsTests::InitAllSteps(systems));
}

TEST_F(PipelineTest, AnObjectLeftOutDisablesTheStepsThatNeedItNamingItsType) {
    // One object to leave out, and the full type name that each resulting failure must carry.
    struct Case {
        const char* left;
        std::function<void(LevelObjects&)> leaveOut;
        const char* missingType;
    };
    const Case cases[] = {
        {"scene data", [](LevelObjects& o) { o.sceneData = nullptr; }, "Client::SceneData"},
        {"canvas view", [](LevelObjects& o) { o.canvasView = nullptr; }, "Client::CanvasView"},
        {"clock", [](LevelObjects& o) { o.time = nullptr; }, "Engine::Time"},
        {"random numbers", [](LevelObjects& o) { o.random = nullptr; }, "Engine::Random"},
        {"scenes", [](LevelObjects& o) { o.scenes = nullptr; }, "Engine::SceneManager"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        // A copy, so each case lacks exactly one object and the full set stays intact for the
        // next.
        LevelObjects partial = objects;
        c.leaveOut(partial);
        Ecs::World partialWorld;
        Ecs::Systems partialSystems(partialWorld);
        AddLevelPipeline(partialSystems);
        InjectLevelObjects(partialSystems, partial);
        const std::vector<Ecs::StepFailure> failures = partialSystems.Init();
        ASSERT_FALSE(failures.empty());
        // Several steps may need the same object, so the number of failures is left open; what
        // counts is that none of them blames another type.
        for (const Ecs::StepFailure& failure : failures) {
            EXPECT_EQ(failure.missingType, c.missingType) << failure.Text();
            EXPECT_NE(failure.Text().find(c.missingType), std::string::npos) << failure.Text();
        }
    }
}

TEST_F(PipelineTest, ThePartOfTheCombatStepsNeedsNoneOfTheInterfacesObjects) {
    // The screens' and the slingshot's steps are left out: without the canvas, the input and the
    // audio, every step of the part still runs; without the scene data, its combat steps do not.
    objects.canvasView = nullptr;
    objects.input = nullptr;
    objects.audio = nullptr;
    AddLevelPipeline(systems, kCombatSteps);
    InjectLevelObjects(systems, objects);
    EXPECT_TRUE(EcsTests::InitAllSteps(systems));

    // Canvas, input and audio are still missing at this point, yet only the scene data may be
    // named. That confirms the combat steps do not ask for the other three.
    objects.sceneData = nullptr;
    Ecs::World partialWorld;
    Ecs::Systems partialSystems(partialWorld);
    AddLevelPipeline(partialSystems, kCombatSteps);
    InjectLevelObjects(partialSystems, objects);
    const std::vector<Ecs::StepFailure> failures = partialSystems.Init();
    ASSERT_FALSE(failures.empty());
    for (const Ecs::StepFailure& failure : failures)
        EXPECT_EQ(failure.missingType, "Client::SceneData") << failure.Text();
}

TEST_F(PipelineTest, ADisabledStepIsLoggedAndStopsTheRun) {
    // Two objects are missing, so two different systems fail, and each must be logged once under
    // the name handed to InitOrFail.
    objects.sceneData = nullptr;
    objects.time = nullptr;
    Build();
    Engine::LogCapture log;
    EXPECT_FALSE(InitOrFail(systems, runtime.Shared().Get<Engine::RunControl>(), "GameStartup"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error,
                        "GameStartup: Client::GameSystem is disabled: no shared object "
                        "of type Client::SceneData was injected"),
              1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "GameStartup: Client::CameraControllSystem is disabled"), 1);
    ASSERT_TRUE(runtime.Failure().has_value());
    EXPECT_EQ(runtime.Failure()->where, "GameStartup");
    EXPECT_NE(runtime.Failure()->found.find("Client::SceneData"), std::string::npos)
        << runtime.Failure()->Text();
    EXPECT_TRUE(runtime.QuitRequested());
}

TEST_F(PipelineTest, OneFrameRecordsRaisedBetweenFramesLiveForOneFullPass) {
    Build();
    ASSERT_TRUE(EcsTests::InitAllSteps(systems));
    // The door carries a lasting record beside two one-frame records, while the carrier has
    // nothing but a one-frame record. One pass must strip the first and remove the second
    // altogether.
    Ecs::Entity door = world.NewEntity();
    world.Get<Door>(door);
    world.Get<DoorDestroyEvent>(door);
    world.Get<Damage>(door);
    Ecs::Entity carrier = world.NewEntity();
    world.Get<EyeAreaCollision>(carrier);
    // Raised before the pass, as the interface does between frames, so each step gets to see them
    // before they are deleted at its end.
    emitter.Click("fail.restart");
    emitter.PointerDown("lobby.start");
    systems.Run();
    EXPECT_FALSE(world.Has<DoorDestroyEvent>(door));
    EXPECT_FALSE(world.Has<Damage>(door));
    EXPECT_TRUE(world.Has<Door>(door));   // state records stay
    EXPECT_FALSE(world.IsAlive(carrier)); // its only record went: the entity went with it
    EXPECT_EQ(world.Count<Engine::UiClickEvent>(), 0u);
    EXPECT_EQ(world.Count<Engine::UiPointerDownEvent>(), 0u);
}

TEST(PipelineTableDeathTest, ABrokenOrderIsABrokenInvariantAndMissingSystemsAreListed) {
    // The threadsafe style starts the test program afresh for the dying child, which matters when
    // other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Ecs::World world;
    Ecs::Systems systems(world);
    PipelineTable table(systems);
    // Steps are given by name alone, with no system behind them, so both are listed as waiting, in
    // table order.
    table.Step(1, "First").Step(2, "Second");
    EXPECT_EQ(table.Waiting(), (std::vector<std::string>{"First", "Second"}));
    // Step numbers must follow one another, and after 2 only 3 would do. The death is expected in
    // debug builds only; with NDEBUG the statement simply runs.
    EXPECT_DEBUG_DEATH(table.Step(4, "Fourth"), "pipeline table: step 4 follows step 2");
}

} // namespace
} // namespace Client
