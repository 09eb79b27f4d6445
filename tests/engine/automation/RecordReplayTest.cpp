#include "AutomationTestSupport.h"

#include <nlohmann/json.hpp>

using Engine::InputEvent;
using Engine::Script;
using Engine::Testing::GameFixture;
using Engine::Testing::Spawned;

TEST(RecordReplay, ARecordedPlayReplaysToTheSameSnapshot) {
    std::string recordedSnapshot;
    const std::filesystem::path file = Engine::Testing::TestFile("recorded_play.json");
    {
        GameFixture player;
        const glm::vec2 spawn = player.Centre("spawn");
        const glm::vec2 start = player.Centre("lobby.start");
        // A player's session through the window: taps, a drag that ends off the button, a key.
        player.windowEvents[10] = {InputEvent::PointerDown(spawn)};
        player.windowEvents[14] = {InputEvent::PointerUp(spawn)};
        player.windowEvents[20] = {InputEvent::PointerDown(start)};
        player.windowEvents[21] = {InputEvent::PointerMove(start + glm::vec2(30, 5), {30, 5}),
                                   InputEvent::PointerMove(start + glm::vec2(400, 5), {370, 0})};
        player.windowEvents[22] = {InputEvent::PointerUp(start + glm::vec2(400, 5))};
        player.windowEvents[30] = {InputEvent::PointerDown(spawn), InputEvent::PointerUp(spawn)};
        player.windowEvents[40] = {InputEvent::Key(InputEvent::Type::KeyDown, "F3")};
        player.windowEvents[41] = {InputEvent::Key(InputEvent::Type::KeyUp, "F3")};
        player.windowEvents[50] = {InputEvent::PointerDown(spawn)};
        player.windowEvents[51] = {InputEvent::PointerUp(spawn)};
        player.recorder = std::make_unique<Engine::InputRecorder>(player.runtime, player.input);
        player.Run(1.5);
        recordedSnapshot = Engine::SnapshotWriter::Build(player.runtime);
        std::string error;
        ASSERT_TRUE(player.recorder->Write(file, error)) << error;
        EXPECT_EQ(player.world.Count<Spawned>(), 3u) << "the drag off the button is no click";
    }
    const nlohmann::json snapshot = nlohmann::json::parse(recordedSnapshot);
    EXPECT_EQ(snapshot["entities"]["Engine::Testing::Spawned"], 3);
    EXPECT_EQ(snapshot["entities"]["Engine::Testing::KeyMark"], 1);

    Script script;
    std::string error;
    ASSERT_TRUE(Script::Load(file, script, error)) << error;
    GameFixture replay;
    replay.Play(std::move(script));
    replay.Run(100);
    EXPECT_FALSE(replay.runner->Failed()) << replay.runner->Failure();
    EXPECT_EQ(Engine::SnapshotWriter::Build(replay.runtime), recordedSnapshot);
}

TEST(Snapshot, ListsVisibleWidgetsWithTextsTheSceneAndEntityCountsOfLiveWorlds) {
    GameFixture f;
    f.Run(0.1);
    auto gone = std::make_unique<Ecs::World>();
    gone->Get<Spawned>(gone->NewEntity());
    Engine::SnapshotSources::Of(f.runtime).RegisterWorld(*gone);
    gone.reset();
    f.world.Get<Spawned>(f.world.NewEntity());

    const nlohmann::json s = nlohmann::json::parse(Engine::SnapshotWriter::Build(f.runtime));
    EXPECT_EQ(s["scene"], f.runtime.Scenes().Active().Name());
    std::vector<std::string> names;
    for (const auto& w : s["widgets"])
        names.push_back(w["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"lobby.start", "spawn", "count"}))
        << "hidden widgets are left out";
    EXPECT_EQ(s["widgets"][1]["text"], "SPAWN");
    EXPECT_EQ(s["widgets"][2]["path"], "TestScreen/count");
    EXPECT_EQ(s["entities"]["Engine::Testing::Spawned"], 1) << "a destroyed world is skipped";
}
