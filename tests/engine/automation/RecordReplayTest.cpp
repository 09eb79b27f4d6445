/*
 * Plays events into a fixture game, records them to a script file, replays that file in a fresh
 * fixture and expects the same snapshot text; then checks what the snapshot JSON contains. Each
 * test runs a GameFixture for some game time and parses the text that SnapshotWriter builds from
 * its runtime. Order matters when recording: the recorder is attached before the run, and its file
 * is written before the playing fixture is destroyed. Worlds and a game provider reach the
 * snapshot through SnapshotSources, which is installed on the runtime.
 */
#include "AutomationTestSupport.h"
#include "engine/render/WorldBar.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"

#include <nlohmann/json.hpp>

using Engine::InputEvent;
using Engine::Script;
using Engine::Testing::GameFixture;
using Engine::Testing::Spawned;

TEST(RecordReplay, ARecordedPlayReplaysToTheSameSnapshot) {
    std::string recordedSnapshot;
    const std::filesystem::path file = Engine::Testing::TestFile("recorded_play.json");
    {
        // The playing fixture ends with this block. What passes on to the replay is the file on
        // disk and the snapshot text.
        GameFixture player;
        const glm::vec2 spawn = player.Centre("spawn");
        const glm::vec2 start = player.Centre("lobby.start");
        // A player's session through the window: taps, a drag that ends off the button, a key.
        player.windowEvents[10] = {InputEvent::PointerDown(spawn)};
        player.windowEvents[14] = {InputEvent::PointerUp(spawn)};
        player.windowEvents[20] = {InputEvent::PointerDown(start)};
        // Each move carries the new position and the change since the last one: first (30, 5),
        // then (400, 5) - (30, 5) = (370, 0).
        player.windowEvents[21] = {InputEvent::PointerMove(start + glm::vec2(30, 5), {30, 5}),
                                   InputEvent::PointerMove(start + glm::vec2(400, 5), {370, 0})};
        player.windowEvents[22] = {InputEvent::PointerUp(start + glm::vec2(400, 5))};
        player.windowEvents[30] = {InputEvent::PointerDown(spawn), InputEvent::PointerUp(spawn)};
        player.windowEvents[40] = {InputEvent::Key(InputEvent::Type::KeyDown, "F3")};
        player.windowEvents[41] = {InputEvent::Key(InputEvent::Type::KeyUp, "F3")};
        player.windowEvents[50] = {InputEvent::PointerDown(spawn)};
        player.windowEvents[51] = {InputEvent::PointerUp(spawn)};
        // The recorder has to be in place before Run, or events delivered during the run would be
        // missing from the file.
        player.recorder = std::make_unique<Engine::InputRecorder>(player.runtime, player.input);
        player.Run(1.5);
        recordedSnapshot = Engine::SnapshotWriter::Build(player.runtime);
        const Engine::Status written = player.recorder->Write(file);
        ASSERT_TRUE(written) << written.Err().Text();
        EXPECT_EQ(player.world.Count<Spawned>(), 3u) << "the drag off the button is no click";
    }
    const nlohmann::json snapshot = nlohmann::json::parse(recordedSnapshot);
    // Three taps on spawn (10 to 14, 30, and 50 to 51) give three entities, and the single F3
    // press gives one KeyMark.
    EXPECT_EQ(snapshot["entities"]["Engine::Testing::Spawned"], 3);
    EXPECT_EQ(snapshot["entities"]["Engine::Testing::KeyMark"], 1);

    Engine::Result<Script> script = Script::Load(file);
    ASSERT_TRUE(script) << script.Err().Text();
    GameFixture replay;
    replay.Play(std::move(*script));
    // The limit is far above the 1.5 s that were recorded, so the script has room to finish.
    replay.Run(100);
    EXPECT_FALSE(replay.runner->Failed()) << Engine::Testing::FailureText(*replay.runner);
    // The whole text is compared, so even a different member order or number format between the
    // two runs fails here.
    EXPECT_EQ(Engine::SnapshotWriter::Build(replay.runtime), recordedSnapshot);
}

TEST(Snapshot, ListsVisibleWidgetsWithTextsTheSceneAndEntityCountsOfLiveWorlds) {
    GameFixture f;
    f.Run(0.1);
    auto gone = std::make_unique<Ecs::World>();
    gone->Get<Spawned>(gone->NewEntity());
    // This world holds one Spawned and dies before the snapshot is built. Counting it as well as
    // the live world would give 2 instead of 1.
    Engine::SnapshotSources::Install(f.runtime).RegisterWorld(*gone);
    gone.reset();
    f.world.Get<Spawned>(f.world.NewEntity());

    const nlohmann::json s = nlohmann::json::parse(Engine::SnapshotWriter::Build(f.runtime));
    EXPECT_EQ(s["scene"], f.runtime.Scenes().Active().Name());
    std::vector<std::string> names;
    for (const auto& w : s["widgets"])
        names.push_back(w["name"]);
    // The order is part of the check, and the indexes below rely on it: 1 is spawn and 2 is count.
    EXPECT_EQ(names, (std::vector<std::string>{"lobby.start", "spawn", "count"}))
        << "hidden widgets are left out";
    EXPECT_EQ(s["widgets"][1]["text"], "SPAWN");
    EXPECT_EQ(s["widgets"][2]["path"], "TestScreen/count");
    EXPECT_EQ(s["entities"]["Engine::Testing::Spawned"], 1) << "a destroyed world is skipped";
}

namespace {

/// A game that shows one member of its own.
class StubGame : public Engine::SnapshotGameProvider {
public:
    // The object passed in ends up under "game" in the snapshot, so a provider only adds its own
    // members to it.
    void FillGame(nlohmann::json& game) override { game["state"] = "Lobby"; }
};

} // namespace

TEST(Snapshot, GivesEachWidgetsLookAndPressesEachWorldBarsOwnerAndTheGamesOwnMembers) {
    GameFixture f;
    Engine::UiImage& image = f.ui.Find("lobby.start")->Object().AddBehaviour<Engine::UiImage>();
    image.sprite = "button_green";
    image.color = {0.35f, 1, 0.5f, 1};
    image.SetMaterial(f.ui.FindMaterial("grayscale"));
    f.ui.Find("spawn")->Object().GetBehaviour<Engine::UiButton>()->interactable = false;
    Engine::SceneObject& knight = f.runtime.Scenes().CreateObject("Knight");
    f.runtime.Scenes().CreateObject("bar", &knight).AddBehaviour<Engine::WorldBar>().fillAmount = 0.25f;
    Engine::SceneObject& hidden = f.runtime.Scenes().CreateObject("Archer");
    f.runtime.Scenes().CreateObject("bar", &hidden).AddBehaviour<Engine::WorldBar>();
    // Only the parent is switched off. The Archer's bar has to drop out of the snapshot because of
    // its parent's state.
    hidden.SetActive(false);
    StubGame game;
    // The source is given the address of a local, so the game must stay alive while snapshots are
    // built; ClearGame below ends that before it goes out of scope.
    Engine::SnapshotSources::Install(f.runtime).SetGame(&game);
    f.Run(0.1);

    nlohmann::json s = nlohmann::json::parse(Engine::SnapshotWriter::Build(f.runtime));
    const nlohmann::json& start = s["widgets"][0];
    EXPECT_EQ(start["sprite"], "button_green");
    // The parsed values are doubles, and 0.35f widened to double is about 0.34999999, not 0.35.
    // The check holds only if the writer gives the float's short decimal form.
    EXPECT_EQ(start["color"], nlohmann::json::parse("[0.35, 1, 0.5, 1]"));
    EXPECT_EQ(start["material"], "grayscale");
    std::vector<bool> presses;
    for (const auto& w : s["widgets"])
        presses.push_back(w["takesPresses"]);
    EXPECT_EQ(presses, (std::vector<bool>{true, false, false}))
        << "a button, a button that cannot be used, a label";
    EXPECT_EQ(s["widgets"][2]["material"], nullptr);
    EXPECT_EQ(s["worldBars"], nlohmann::json::parse(R"([{"owner": "Knight", "fill": 0.25}])"))
        << "a bar of an inactive object is not drawn";
    EXPECT_EQ(s["game"], nlohmann::json::parse(R"({"state": "Lobby"})"));

    Engine::SnapshotSources::Install(f.runtime).ClearGame(&game);
    s = nlohmann::json::parse(Engine::SnapshotWriter::Build(f.runtime));
    // Asking with contains matters: operator[] on a non-const json object would insert a null
    // "game" member.
    EXPECT_FALSE(s.contains("game")) << "no game registered, no game member";
}
