#include "game/core/Pipeline.h"

#include "ecs/UiEvents.h"
#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "game/components/Character.h"
#include "game/components/Combat.h"
#include "game/components/Game.h"
#include "game/components/Slingshot.h"
#include "game/core/config/LevelGroupConfig.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"
#include "game/core/save/TemporaryFolder.h"
#include "game/views/SceneData.h"

#include <gtest/gtest.h>

namespace Client {
namespace {

using namespace Components;

class PipelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddLevelPipeline(systems);
        systems.Inject(sceneData).Inject(input).Inject(runtime.GetTime()).Inject(*save.levelSaves);
        systems.Inject(levelGroups).Inject(save).Inject(utility).Inject(runtime.Scenes());
        systems.AttachUiEmitter(emitter);
        systems.Init();
    }

    Tavrine::Test::TemporaryFolder folder;
    Engine::Runtime runtime;
    SceneData& sceneData = runtime.Scenes().CreateObject("scene").AddBehaviour<SceneData>();
    Engine::Input input;
    Tavrine::SaveUtility utility{folder.Path()};
    SaveService save = SaveService::Load(utility);
    LevelGroupConfig levelGroups;
    Ecs::World world;
    Ecs::Systems systems{world};
    Ecs::UiEmitter emitter;
};

TEST_F(PipelineTest, OneFrameRecordsRaisedBetweenFramesLiveForOneFullPass) {
    Ecs::Entity door = world.NewEntity();
    world.Get<Door>(door);
    world.Get<DoorDestroyEvent>(door);
    world.Get<Damage>(door);
    Ecs::Entity carrier = world.NewEntity();
    world.Get<EyeAreaCollision>(carrier);
    emitter.Click("fail.restart");
    emitter.PointerDown("lobby.start");
    systems.Run();
    EXPECT_FALSE(world.Has<DoorDestroyEvent>(door));
    EXPECT_FALSE(world.Has<Damage>(door));
    EXPECT_TRUE(world.Has<Door>(door));   // state records stay
    EXPECT_FALSE(world.IsAlive(carrier)); // its only record went: the entity went with it
    EXPECT_EQ(world.Count<Ecs::UiClickEvent>(), 0u);
    EXPECT_EQ(world.Count<Ecs::UiPointerDownEvent>(), 0u);
}

TEST(PipelineTableTest, ABrokenOrderIsRefusedAndMissingSystemsAreListed) {
    Ecs::World world;
    Ecs::Systems systems(world);
    PipelineTable table(systems);
    table.Step(1, "First").Step(2, "Second");
    EXPECT_THROW(table.Step(4, "Fourth"), std::logic_error);
    EXPECT_EQ(table.Waiting(), (std::vector<std::string>{"First", "Second"}));
}

} // namespace
} // namespace Client
