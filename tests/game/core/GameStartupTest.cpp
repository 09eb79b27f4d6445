/*
 * Runs levels from the lobby through play to a win or a failure and checks the states, screens,
 * sounds, saves and reported events along the way. The fixture registers a scene named Level,
 * whose builder makes the objects and connects them to a GameStartup; Load sets the saved level
 * and steps frames up to the lobby. Tests then put events into the level's ECS world or press
 * keys, step frames and read the results. The level finds its services through Service<T>, so they
 * are set before a load and cleared after the runtime has shut down.
 */
#include "game/core/GameStartup.h"

#include "engine/audio/Audio.h"
#include "engine/automation/Snapshot.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/platform/DebugUi.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiImage.h"
#include "game/components/Character.h"
#include "game/components/Coins.h"
#include "game/components/Game.h"
#include "game/components/Gdrp.h"
#include "game/components/Slingshot.h"
#include "game/components/Ui.h"
#include "game/components/WavePoint.h"
#include "game/core/Service.h"
#include "game/core/config/SoundMoments.h"
#include "game/core/pool/Pool.h"
#include "game/core/pool/TrailService.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"
#include "game/core/settings/PlayerSettings.h"
#include "game/services/ServicesFixture.h"
#include "game/views/CanvasView.h"
#include "game/views/EnemyWavePoint.h"
#include "game/views/GameDebugWindow.h"
#include "game/views/LevelGroupPopup.h"
#include "game/views/SceneData.h"
#include "game/views/SlingshotView.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace Client {
namespace {

using namespace Components;

/// A tester at the debug window: presses one button per frame, with the fields and choices set first.
class ScriptedWidgets : public Engine::DebugWidgets {
public:
    // Compared with each label for equality. It stays set until changed, so every further draw
    // presses the same button again.
    std::string press;
    std::map<std::string, int> numbers;
    std::map<std::string, std::string> choices;
    std::string texts; ///< Every text of the last frame.

    // Appends without ever clearing; whoever draws must empty the text first, as the debug window
    // test's `press` helper does.
    void Text(std::string_view text) override { texts.append(text).append("\n"); }
    bool Button(std::string_view label) override { return label == press; }
    // Writes the scripted number and reports whether that changed the value. With 0 in the field
    // and 250 scripted, exchange stores 250 and returns 0, so the result is true; on the next draw
    // it returns 250 and the result is false. A label without a script leaves the field alone.
    bool InputInt(std::string_view label, int& value) override {
        const auto it = numbers.find(std::string(label));
        return it != numbers.end() && std::exchange(value, it->second) != it->second;
    }
    // The choice is handed over through `index` alone, and the return value reports no change. A
    // label without a script, or a text that is not among the items, leaves the index as it was.
    bool Choice(std::string_view label, int& index, std::span<const char* const> items) override {
        const auto it = choices.find(std::string(label));
        // Testing the iterator in the loop condition keeps it from being dereferenced when the
        // label has no script.
        for (std::size_t i = 0; it != choices.end() && i < items.size(); ++i)
            if (it->second == items[i])
                index = int(i);
        return false;
    }
    void SameLine() override {}
    // Reports each section as open, so the widgets inside are reached without a scripted click.
    bool Section(std::string_view) override { return true; }
};

/// A level scene built in code, with the start-up's services registered as the start-up scene does.
class GameStartupTest : public ::testing::Test, public Client::Test::ServicesFixture {
protected:
    // The base and the members below are constructed before this body runs, so the addresses
    // registered here are those of finished objects.
    GameStartupTest() : ServicesFixture(Client::Test::QuickAds(), 60) {
        // Both entries name the one registered scene, so any saved level loads it. Their number
        // still matters: level 5 over two names gives round 5 / 2 = 2.
        config.level.levels = {"Level", "Level"};
        LevelGroupConfig::Group group;
        group.levels = {"Level", "Level", "Level"};
        config.levelGroupConfig.groups = {group};
        config.levelGroupConfig.currentColor = {1, 0.8f, 0.2f, 1};
        // Counts levels from 1 while the save counts from 0, so the popup first appears at saved
        // level 2.
        config.upgradePopupConfig.minLevelForShow = 3;
        Tavrine::Service<Tavrine::SaveUtility>::Set(&utility);
        Tavrine::Service<SaveService>::Set(&save);
        Tavrine::Service<AppLovin>::Set(&Start());
        Tavrine::Service<SettingsService>::Set(&settings);
        Engine::SnapshotSources::Install(runtime); // the debug window shows the level's snapshot
        // The builder runs at each load of "Level", so every load gets newly made objects and
        // overwrites the fixture's pointers to them.
        runtime.Scenes().Register("Level", [this](Engine::Scene& scene) { Build(scene); });
    }
    ~GameStartupTest() override {
        runtime.Shutdown(); // while the services it uses are still registered
        // The registered services are members of this fixture or its base and are destroyed after
        // this body; clearing the pointers keeps the next test from finding dangling ones.
        Tavrine::Service<SaveService>::Set(nullptr);
        Tavrine::Service<Tavrine::SaveUtility>::Set(nullptr);
        Tavrine::Service<AppLovin>::Set(nullptr);
        Tavrine::Service<SettingsService>::Set(nullptr);
        // The constructor does not set these two, but they are cleared as well, so no registration
        // made while a level ran is carried over.
        Tavrine::Service<Tavrine::PoolService>::Set(nullptr);
        Tavrine::Service<Tavrine::TrailService>::Set(nullptr);
    }

    void Build(Engine::Scene& scene) {
        // Makes a screen in the given state. The screens start inactive, so one found active later
        // was switched on by the level.
        auto screen = [&](const char* name, bool active) {
            Engine::SceneObject& o = scene.CreateObject(name);
            o.SetActive(active);
            return Engine::ObjectRef(&o);
        };
        CanvasView& canvas = scene.CreateObject("Canvas").AddBehaviour<CanvasView>();
        canvas.lobbyScreen = screen("lobby", false);
        canvas.gameScreen = screen("game", false);
        canvas.failScreen = screen("fail", false);
        LevelGroupPopup& groups = scene.CreateObject("levelGroup").AddBehaviour<LevelGroupPopup>();
        groups.cellsParent = &scene.CreateObject("levelGroup.cells", &groups.Object());
        Engine::SceneObject& cell = scene.CreateObject("cell", groups.cellsParent.Get());
        // The order of the faces matters: FirstCellColor reads the first child, which is
        // "special".
        for (const char* face : {"special", "default", "icon"})
            scene.CreateObject(face, &cell).AddBehaviour<Engine::UiImage>();
        canvas.levelGroupPopup = &groups;
        SceneData& data = scene.CreateObject("Game").AddBehaviour<SceneData>();
        data.cameraTransform = &scene.CreateObject("Camera");
        // A child of the camera object, which is the path by which the tests look it up.
        data.slingshotView =
            &scene.CreateObject("Slingshot", data.cameraTransform.Get()).AddBehaviour<SlingshotView>();
        data.door = &scene.CreateObject("Door");
        data.doorHealth = 150;
        data.enemyWavePoint = &scene.CreateObject("Single").AddBehaviour<EnemyWavePoint>();
        // The empty element in the middle is deliberate: a level must step over it and still use
        // the point behind it.
        data.enemyWavePoints = {&scene.CreateObject("A").AddBehaviour<EnemyWavePoint>(), nullptr,
                                &scene.CreateObject("B").AddBehaviour<EnemyWavePoint>()};
        // Held back: this level is about its set-up, not its battle.
        data.enemyWavePoint->isActive = false;
        // The check for an empty reference is needed because of the null element above.
        for (const Engine::Ref<EnemyWavePoint>& point : data.enemyWavePoints)
            if (point)
                point->isActive = false;
        GameStartup& startup = scene.CreateObject("Startup").AddBehaviour<GameStartup>();
        startup.sceneData = &data;
        startup.canvasView = &canvas;
        // The level refers to the fixture's own configuration, so a test can change a value before
        // Load, as the reward test does.
        startup.config = &config;
        startup.soundMoments = &moments;
        startup.library = &library;
        // Refreshed by every load. A copy taken earlier points into a scene that the load has
        // replaced.
        level = &startup;
        canvasView = &canvas;
    }
    void Load(int levelIndex) {
        // Set before the scene is loaded, because the level reads its number from the save. It
        // counts from 0.
        save.levelSaves->level = levelIndex;
        runtime.Scenes().LoadScene("Level");
        Frames(1); // the load happens at the end of this frame
        Frames(1); // the level's first frame: the lobby entry
    }
    // Requires a level that did start: after a refused start the pointer is null, and the test for
    // that case asks `level` directly.
    Ecs::World& World() { return *level->World(); }
    // Looks the record up at each call, because a reload replaces the world and with it the
    // record. Without a game entity it throws, which ends the test instead of returning a bad
    // reference.
    Game& GameRecord() {
        for (Ecs::Entity e : World().Filter<Ecs::Inc<Game>>())
            return World().Get<Game>(e);
        throw std::logic_error("no game entity");
    }
    template <class T> std::size_t Count() { return World().Count<T>(); }
    glm::vec4 FirstCellColor() const {
        const Engine::SceneObject& cell = *canvasView->levelGroupPopup->cellsParent->Children().front();
        return cell.Children().front()->GetBehaviour<Engine::UiImage>()->color;
    }
    // A reference that was never set counts as inactive.
    bool Active(const Engine::ObjectRef& screen) { return screen.Get() && screen->ActiveSelf(); }
    void PressKey(const char* key) {
        runtime.GetInput().Push(Engine::InputEvent::Key(Engine::InputEvent::Type::KeyDown, key));
        Frames(1);
        // The release is only queued here; it is handled in the next frame that the test runs.
        runtime.GetInput().Push(Engine::InputEvent::Key(Engine::InputEvent::Type::KeyUp, key));
    }
    /// Raises a UI event between frames, as the interface does, and runs the next frame.
    void Ui(bool pointerDown, const char* widget) {
        Ecs::World& world = World();
        Ecs::Entity e = world.NewEntity();
        // Asking a new entity for a component adds it, so this line raises the event.
        if (pointerDown)
            world.Get<Engine::UiPointerDownEvent>(e).widgetName = widget;
        else
            world.Get<Engine::UiClickEvent>(e).widgetName = widget;
        // Noted before the frame, since the frame may replace the level and destroy the world that
        // `world` refers to. Looking it up by id afterwards tells whether it still exists.
        const std::uint32_t id = world.Id();
        Frames(1);
        // As the interface's emitter does after the last step (this canvas has none), unless the
        // frame replaced the level.
        if (Ecs::World* same = Ecs::FindWorld(id)) {
            // Left in place, the event would be seen again in the next frame, and one click would
            // act twice.
            same->DelAll<Engine::UiPointerDownEvent>();
            same->DelAll<Engine::UiClickEvent>();
        }
    }

    // Static because a member initialiser calls it, before the fixture is complete; the runtime it
    // needs belongs to the base and already exists.
    static Engine::Audio& SilentAudio(Engine::Runtime& runtime) {
        Engine::Audio& audio = Engine::Audio::Install(runtime, true);
        const Engine::Status loaded = audio.LoadContent(SLINGSHOT_CONTENT_DIR);
        // A non-fatal check, as googletest's fatal assertions can be used only in functions that
        // return void.
        EXPECT_TRUE(loaded.Ok()) << loaded.Err().Text();
        return audio;
    }
    static SoundMoments ShippedMoments() {
        auto moments =
            SoundMoments::Load(SLINGSHOT_CONTENT_DIR, [](const std::string&, bool) { return true; });
        EXPECT_TRUE(moments.Ok()) << moments.Err().Text();
        // Falls back to empty moments so that a failed load shows as a test failure rather than as
        // access to a missing value.
        return moments.Ok() ? *moments : SoundMoments{};
    }
    int Played(const std::string& sound) const {
        for (const auto& [name, count] : audio.PlayedCounts())
            if (name == sound)
                return count;
        // A sound that is not listed has not been played.
        return 0;
    }

    // Members are initialised in the order they are declared, and later ones use earlier ones: the
    // save reads through the utility, and the settings take the audio. Keep this order.
    Tavrine::SaveUtility utility{folder};
    SaveService save = SaveService::Load(utility);
    Engine::Audio& audio = SilentAudio(runtime);
    SettingsService settings{folder, audio};
    SoundMoments moments = ShippedMoments();
    Engine::ContentLibrary library;
    GameStartup* level = nullptr;
    CanvasView* canvasView = nullptr;
};

TEST_F(GameStartupTest, LobbyEntryReportsTheLevelAndAsksForItsExtras) {
    Load(0);
    EXPECT_EQ(GameRecord().state, Game::State::Lobby);
    EXPECT_EQ(GameRecord().subState, 1);
    const auto events = Events();
    // Checked first, because back() on an empty list is undefined.
    ASSERT_FALSE(events.empty());
    const auto& start = events.back();
    EXPECT_EQ(start["name"], "level_start");
    EXPECT_EQ(start["params"]["level_number"], 0);
    EXPECT_TRUE(Active(canvasView->lobbyScreen));
    // The slingshot stays hidden in the lobby and is shown when play begins.
    EXPECT_FALSE(runtime.Scenes().Active().FindRoot("Camera")->Find("Slingshot")->ActiveSelf());
    EXPECT_EQ(Count<TapToStartTutorial>(), 1u);
    EXPECT_EQ(Count<SpecialUnitButtonTutorial>(), 0u);
    EXPECT_EQ(Count<GdrpCheckShowCmd>(), 0u); // checked in the same frame: no consent is needed here
    EXPECT_FALSE(Active(canvasView->gdrpScreen));
    // The group popup was drawn: the only cell is the current level's.
    EXPECT_EQ(FirstCellColor(), config.levelGroupConfig.currentColor);
    EXPECT_EQ(Count<UpgradePopup::UiUpgradePopup>(), 0u); // shows from the third level on
    EXPECT_TRUE(GameRecord().upgradePopupEntity.IsNull());
    EXPECT_TRUE(appLovin->isBannerActive());
}

TEST_F(GameStartupTest, TutorialsAndTheUpgradePopupFollowTheLevel) {
    struct Case {
        int level;
        std::size_t tapToStart, specialUnit, upgrade;
    };
    // The upgrade tutorial comes with the popup's first level (the third here), not before it.
    for (Case c : {Case{1, 0, 0, 0}, Case{2, 0, 1, 1}, Case{5, 0, 0, 1}}) {
        // Each round loads over the level of the previous one, so the counts also show that
        // nothing is carried over from the old world.
        Load(c.level);
        EXPECT_EQ(Count<TapToStartTutorial>(), c.tapToStart) << c.level;
        EXPECT_EQ(Count<SpecialUnitButtonTutorial>(), c.specialUnit) << c.level;
        EXPECT_EQ(Count<UpgradePopup::UiUpgradePopup>(), c.upgrade) << c.level;
    }
}

TEST_F(GameStartupTest, PlayStartsOnPointerDownNotOnClickAndBuildsTheLevel) {
    Load(5);
    // The right widget but the wrong event: a click must not start play.
    Ui(false, "lobby.start");
    EXPECT_EQ(GameRecord().state, Game::State::Lobby);
    // The right event but the wrong widget.
    Ui(true, "lobby.begin");
    EXPECT_EQ(GameRecord().state, Game::State::Lobby);
    // Kept before play starts, so that the entity itself can be checked for removal afterwards.
    Ecs::Entity popup = GameRecord().upgradePopupEntity;
    ASSERT_TRUE(World().IsAlive(popup));
    Ui(true, "lobby.start");
    EXPECT_EQ(GameRecord().state, Game::State::Game);
    EXPECT_FALSE(Active(canvasView->lobbyScreen));
    EXPECT_FALSE(World().IsAlive(popup)); // hidden and gone, with its buttons
    EXPECT_EQ(Count<UiButton>(), 0u);

    Frames(1); // play's entry
    EXPECT_TRUE(Active(canvasView->gameScreen));
    Ecs::Entity slingshot = GameRecord().slingshotEntity;
    EXPECT_TRUE(World().Has<Slingshot>(slingshot));
    EXPECT_TRUE(World().Has<CameraControll>(slingshot));
    EXPECT_TRUE(World().Has<SlingshotControllA>(slingshot));
    EXPECT_TRUE(World().Has<SlingshotQueue>(slingshot)); // built in the frame the slingshot was made
    EXPECT_FALSE(World().Has<SlingshotQueueCreate>(slingshot));
    EXPECT_EQ(Count<WavePoint>(), 3u); // the single point and two of the list (its empty element is skipped)
    for (Ecs::Entity e : World().Filter<Ecs::Inc<WavePoint>>())
        EXPECT_EQ(World().Get<WavePoint>(e).levelRound, 2); // level 5 with two level names
    EXPECT_EQ(Count<Door>(), 1u);
    for (Ecs::Entity e : World().Filter<Ecs::Inc<Door>>())
        EXPECT_EQ(World().Get<Health>(e).cur, 150);
    EXPECT_EQ(Count<UiProgressBar>(), 1u);
    EXPECT_EQ(Count<UiGameHelper>(), 1u);
    EXPECT_EQ(Count<UiSlingshotQueuePopup>(), 1u);

    // The slingshot rises into its resting place over the first second.
    Engine::SceneObject& view = runtime.Scenes().Active().FindRoot("Camera")->Find("Slingshot")[0];
    EXPECT_TRUE(view.ActiveSelf());
    // Slightly more than the second that the rise takes, so rounding in the frame times cannot
    // leave it unfinished.
    Seconds(1.1);
    EXPECT_NEAR(glm::length(view.LocalPosition()), 0.f, 1e-4f);
}

TEST_F(GameStartupTest, DoorFallingAndLastEnemyDyingInOneFrameIsAWin) {
    Load(3);
    Ui(true, "lobby.start");
    Frames(1);
    // Both events are in the world before the frame runs, so the level sees them together and must
    // settle on one outcome.
    World().Get<DoorDestroyEvent>(World().NewEntity());
    World().Get<EnemyAllDeadEvent>(World().NewEntity());
    Frames(1);
    EXPECT_EQ(GameRecord().state, Game::State::None);
    EXPECT_EQ(Count<GameWin>(), 1u);
    // The win also orders the wave points to be deleted, and the checks below show that the
    // slingshot and the game screen are gone.
    EXPECT_EQ(Count<WavePointDeleteAllCmd>(), 1u);
    EXPECT_FALSE(World().IsAlive(GameRecord().slingshotEntity));
    EXPECT_FALSE(Active(canvasView->gameScreen));
}

TEST_F(GameStartupTest, TwoNextClicksInOneFramePayTheRewardOnceAndCoinsInFlightAreCreditedWhenTheLevelGoes) {
    // Equal bounds make the drawn reward certain, so the test can compare exact amounts.
    config.winReward = {37, 37};
    Load(0);
    Ui(true, "lobby.start");
    Frames(1);
    World().Get<EnemyAllDeadEvent>(World().NewEntity());
    Seconds(1.2); // the report, a second, the offer of an interstitial inside its cooldown, the screen
    ASSERT_EQ(GameRecord().state, Game::State::None);
    const int reward = [&] {
        for (Ecs::Entity e : World().Filter<Ecs::Inc<GameWin>>())
            return World().Get<GameWin>(e).reward;
        return 0;
    }();
    ASSERT_EQ(reward, 37) << "the reward is drawn from the configured range";
    // Two separate click events wait in the world before one frame, as if the button had been hit
    // twice.
    for (int i = 0; i < 2; ++i)
        World().Get<Engine::UiClickEvent>(World().NewEntity()).widgetName = "win.next";
    // Read after the clicks are queued but before a frame handles them, so it is the balance
    // without the reward.
    const int before = save.moneyService->Amount();
    Frames(1);
    EXPECT_EQ(Count<CoinMoveComponent>(), 8u); // one burst
    runtime.Scenes().LoadScene("Level");       // the level goes with every coin in the air
    Frames(1);
    // The full 37 must arrive although the coins never landed. Paying twice would add 74, and
    // losing the coins with the level would add nothing.
    EXPECT_EQ(save.moneyService->Amount(), before + reward);
}

TEST_F(GameStartupTest, FailureReportsWaitsASecondAndRestartsTheSameLevel) {
    Load(3);
    Ui(true, "lobby.start");
    // One frame handles the start and the next is play's entry, so the key is pressed during
    // running play.
    Frames(2);
    PressKey("F3");
    EXPECT_EQ(GameRecord().state, Game::State::Fail);
    Frames(1);
    const auto events = Events();
    const auto& finish = events.back();
    EXPECT_EQ(finish["name"], "level_finish");
    EXPECT_EQ(finish["params"]["result"], "lose");
    EXPECT_EQ(finish["params"]["level_number"], 3);
    EXPECT_FALSE(Active(canvasView->failScreen));
    // The two waits enclose the one-second delay: the screen is still hidden after 0.95 s and
    // visible 0.1 s later.
    Seconds(0.95);
    EXPECT_FALSE(Active(canvasView->failScreen));
    Seconds(0.1);
    EXPECT_TRUE(Active(canvasView->failScreen));
    // Inside the interstitial cooldown nothing was shown and nothing about video ads was reported.
    for (const auto& e : Events())
        EXPECT_NE(e["name"], "video_ads_available");
    Frames(1);
    EXPECT_EQ(GameRecord().subState, 20);

    // Remembered so that the restart can be told apart from a mere change of state within the old
    // world.
    const std::uint32_t failed = World().Id();
    Ui(false, "fail.restart");
    Frames(1);
    EXPECT_NE(World().Id(), failed); // a new scene with a new world (ids are never reused)
    EXPECT_EQ(GameRecord().state, Game::State::Lobby);
    EXPECT_EQ(save.levelSaves->level, 3);
    // A second utility reads the same folder, so this checks what was written to disk and not the
    // values in memory.
    Tavrine::SaveUtility reader(folder);
    EXPECT_EQ(SaveService::Load(reader).levelSaves->level, 3);
}

TEST_F(GameStartupTest, FocusLossSavesAndLogsWhileGainingFocusDoesNothing) {
    Load(0);
    // Changed in memory only; the file checks below show when it reaches the disk.
    save.levelSaves->level = 4;
    Engine::LogCapture log;
    runtime.NotifyFocus(true);
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, "GameStartup.OnApplicationFocus:SaveService.Save"), 0);
    // Neither loading the level nor gaining focus has written a save file.
    EXPECT_FALSE(std::filesystem::exists(utility.GetPath(SaveService::fileName)));
    runtime.NotifyFocus(false);
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, "GameStartup.OnApplicationFocus:SaveService.Save"), 1);
    Tavrine::SaveUtility reader(folder);
    EXPECT_EQ(SaveService::Load(reader).levelSaves->level, 4);
}

TEST_F(GameStartupTest, ALevelStartsOnlyWithTheStartUpsServicesAndStopsTheRunWithout) {
    Engine::LogCapture log;
    Load(0);
    EXPECT_FALSE(runtime.Failure().has_value());
    EXPECT_FALSE(runtime.QuitRequested());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, ""), 0);

    // Removed after a successful load, so the difference between the two loads is this one
    // service.
    Tavrine::Service<AppLovin>::Set(nullptr);
    Load(0);
    // Asks the pointer directly, because World() would dereference null here.
    EXPECT_EQ(level->World(), nullptr);
    // Load steps two frames, yet the error is logged once: the refused level does not try again in
    // each frame.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "GameStartup: the level cannot start"), 1);
    ASSERT_TRUE(runtime.Failure().has_value());
    EXPECT_EQ(runtime.Failure()->found, "AppLovin missing");
    EXPECT_TRUE(runtime.QuitRequested());
}

TEST_F(GameStartupTest, EachPhaseOfTheLevelPlaysItsMusicAndItsSound) {
    Load(0);
    EXPECT_EQ(audio.MusicPlaying(), "lobby");
    Ui(true, "lobby.start");
    EXPECT_EQ(Played("level_start"), 1);
    Seconds(1); // the lobby music fades out before the battle's starts
    EXPECT_EQ(audio.MusicPlaying(), "battle");
    PressKey("F3");
    EXPECT_EQ(Played("fail_sting"), 1);
    EXPECT_EQ(audio.MusicPlaying(), "");
    // Long enough to show that a sound tied to a phase is played on entering it and not repeated
    // while the phase lasts.
    Seconds(3);
    EXPECT_EQ(Played("fail_sting"), 1);
    EXPECT_EQ(Played("level_start"), 1);
}

TEST_F(GameStartupTest, TheSoundSwitchSilencesEffectsAndIsSavedAtOnceTheMusicSwitchTheMusic) {
    Load(0);
    Ui(false, "settings.sound");
    EXPECT_FALSE(audio.EffectsEnabled());
    Ui(true, "lobby.start");
    Frames(3);
    // Play has started and its sound would have been counted by now, so an empty list shows that
    // the switch took effect.
    EXPECT_TRUE(audio.PlayedCounts().empty());
    Ui(false, "settings.music");
    EXPECT_EQ(audio.MusicPlaying(), "");

    // A second audio object and a second settings service on the same folder act as a restarted
    // game, so both switches must already be on disk.
    Engine::Audio other(std::make_unique<Engine::SilentAudioDevice>());
    SettingsService restarted(folder, other);
    EXPECT_FALSE(restarted.Settings().sound);
    EXPECT_FALSE(restarted.Settings().music);
    EXPECT_FALSE(other.EffectsEnabled());

    Ui(false, "settings.sound");
    EXPECT_EQ(Played("button"), 1); // the click that turned the sound back on is heard
}

TEST_F(GameStartupTest, TheDebugWindowOpensOnceAndItsButtonsActOnTheLevelTheCoinsAndTheAds) {
    Engine::DebugUi debugUi;
    // The window's own logic is tested whether or not the debug interface is built in; the panel
    // counts are checked only if it is.
    if (Engine::DebugUi::Built()) {
        ASSERT_TRUE(debugUi.Open(runtime, nullptr).Ok()); // headless: kept, never drawn
    }
    Load(3);
    Ui(false, "debug_window_open");
    Ui(false, "debug_window_open"); // at most one per level scene
    std::vector<GameDebugWindow*> windows;
    // Collects every window among the root objects instead of stopping at the first, so a
    // duplicate would be noticed.
    for (Engine::SceneObject* root : runtime.Scenes().Active().Roots())
        if (auto* window = root->GetBehaviour<GameDebugWindow>())
            windows.push_back(window);
    ASSERT_EQ(windows.size(), 1u);
    GameDebugWindow& window = *windows[0];
    if (Engine::DebugUi::Built()) {
        EXPECT_EQ(debugUi.PanelCount(), 1u);
    }
    ScriptedWidgets tester;
    // Sets the button, empties the texts, draws once and then steps a frame, so that commands
    // raised by the button are carried out before the checks. Scripted numbers and choices stay
    // set between presses.
    auto press = [&](const std::string& button) {
        tester.press = button;
        tester.texts.clear();
        window.Draw(tester);
        Frames(1);
    };

    const std::int32_t coins = save.moneyService->Amount();
    tester.numbers["coins"] = 250;
    press("Add coins");
    EXPECT_EQ(save.moneyService->Amount(), coins + 250);
    // Far more than the balance, so the sum would be negative without a lower limit.
    tester.numbers["coins"] = -1000000;
    press("Add coins");
    EXPECT_EQ(save.moneyService->Amount(), 0); // never below none

    tester.choices = {{"format", "interstitial"}, {"outcome", "timeout"}};
    press("Force the next load");
    EXPECT_EQ(sdk->ForcedOutcome(Engine::AdFormat::Interstitial), Engine::AdOutcome::Timeout);
    EXPECT_NE(tester.texts.find("next interstitial load: timeout"), std::string::npos) << tester.texts;
    EXPECT_NE(tester.texts.find("\"state\": \"Lobby\""), std::string::npos) << tester.texts;
    EXPECT_NE(tester.texts.find("Frame time"), std::string::npos) << tester.texts;

    press("Win"); // the lobby has nothing to win
    EXPECT_EQ(GameRecord().state, Game::State::Lobby);
    // The press in the lobby must not leave a command waiting, or the level would end as soon as
    // play began.
    EXPECT_EQ(Count<DebugLevelEndCmd>(), 0u);
    Ui(true, "lobby.start");
    Frames(2);
    press("Fail");
    EXPECT_EQ(GameRecord().state, Game::State::Fail);

    const std::uint32_t failed = World().Id();
    // The window counts levels from 1 and the save from 0, so 2 here is stored as 1.
    tester.numbers["level"] = 2; // shown from 1
    press("Jump to level");
    // The press already stepped the frame at whose end the scene is loaded; this one is the new
    // level's first, which enters the lobby.
    Frames(1);
    EXPECT_NE(World().Id(), failed);
    EXPECT_EQ(GameRecord().state, Game::State::Lobby);
    EXPECT_EQ(save.levelSaves->level, 1);
    if (Engine::DebugUi::Built()) {
        EXPECT_EQ(debugUi.PanelCount(), 0u); // the window went with its level scene
    }
}

TEST_F(GameStartupTest, TheDebugWindowsWinEndsPlayAsTheDevelopmentKeyDoes) {
    Load(3);
    Ui(false, "debug_window_open");
    GameDebugWindow* window = nullptr;
    for (Engine::SceneObject* root : runtime.Scenes().Active().Roots())
        if (auto* found = root->GetBehaviour<GameDebugWindow>())
            window = found;
    ASSERT_NE(window, nullptr);
    Ui(true, "lobby.start");
    Frames(2);
    // Calls the window's method directly, without drawing it, so the win does not depend on a
    // button label.
    window->EndLevel(true);
    Frames(1);
    EXPECT_EQ(GameRecord().state, Game::State::None);
    EXPECT_EQ(Count<GameWin>(), 1u);
    // Asking to close is followed by a frame, after which the window's object must be gone from
    // the scene.
    window->OnCloseRequested();
    Frames(1);
    EXPECT_FALSE(runtime.Scenes().Active().FindRoot("GameDebugWindow"));
}

} // namespace
} // namespace Client
