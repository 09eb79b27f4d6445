/*
 * Checks which sound or music answers each event and change of state in the game. Frame stores a
 * function, moves the clock on and runs the pipeline: RaiseSystem calls the function,
 * GameSoundSystem reacts, and the one-frame events are removed. Some sounds come from events,
 * others from comparing state with the frame before, such as the sling, the door's health and the
 * phase. Results are read from the audio's play counts, its current music or the device's record.
 */
#include "game/systems/game/GameSoundSystem.h"

#include "ecs/PipelineReady.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/audio/SoundDefinitions.h"
#include "engine/core/Time.h"
#include "engine/ui/UiEvents.h"
#include "game/components/Character.h"
#include "game/components/Coins.h"
#include "game/components/Combat.h"
#include "game/components/Game.h"
#include "game/components/Projectiles.h"
#include "game/components/Slingshot.h"
#include "game/services/AppLovin.h"

#include <functional>
#include <gtest/gtest.h>

namespace Client {
namespace {

using namespace Components;

/// Stands for the steps that raise the game's events: what it is given runs before the sounds.
class RaiseSystem : public Ecs::System {
public:
    // Keeps a reference to the fixture's function, so each Frame can put a new one in place after
    // the system is built.
    explicit RaiseSystem(std::function<void()>& raise) : _raise(raise) {}
    void Run(Ecs::Systems&) override {
        // The function is taken out before it is called. One of the cases calls Frame from inside
        // it, which assigns to the same variable; the running function must not be destroyed by
        // that.
        if (_raise)
            std::exchange(_raise, nullptr)();
    }

private:
    std::function<void()>& _raise;
};

class GameSoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        const Engine::Status loaded = audio.LoadContent(SLINGSHOT_CONTENT_DIR);
        ASSERT_TRUE(loaded.Ok()) << loaded.Err().Text();
        // The callback accepts each name it is asked about, so this load does not test the names
        // against the audio.
        auto shipped =
            SoundMoments::Load(SLINGSHOT_CONTENT_DIR, [](const std::string&, bool) { return true; });
        ASSERT_TRUE(shipped.Ok()) << shipped.Err().Text();
        moments = *shipped;
        // Added before the sound system, so what a test raises is heard in the same frame.
        systems.Add<RaiseSystem>(raise);
        systems.Add<GameSoundSystem>();
        // The frame's one-frame records go after the sounds heard them, as in the level.
        systems.DelAfterLast<SlingshotShotEvent>()
            .DelAfterLast<HealthZeroEvent>()
            .DelAfterLast<DoorDestroyEvent>()
            .DelAfterLast<CoinMoverFinishEvent>()
            .DelAfterLast<Engine::UiClickEvent>()
            .DelAfterLast<StoneBurstEvent>()
            .DelAfterLast<ArrowHitEvent>()
            .DelAfterLast<CharacterAttackEvent>()
            .DelAfterLast<CharacterOfSlingshotLandEvent>()
            .DelAfterLast<CharacterOfSlingshotStandUpEvent>();
        systems.Inject(audio).Inject(moments).Inject(time).Inject(appLovin);
        ASSERT_TRUE(EcsTests::InitAllSteps(systems));
        world.Get<Game>(world.NewEntity()).state = Game::State::Game;
        door = world.NewEntity();
        world.Get<Door>(door);
        world.Get<Health>(door) = {100, 100};
        slingshot = world.NewEntity();
        world.Get<Slingshot>(slingshot);
        world.Get<SlingshotControllA>(slingshot);
        // One quiet frame lets the system see the door at 100 health and the sling at rest, so the
        // first changes made by a test are noticed as changes.
        Frame();
    }
    void Frame(std::function<void()> raising = nullptr, float dt = 1.f / 60) {
        // Without an argument this clears the function, and the frame raises nothing.
        raise = std::move(raising);
        time.time += dt;
        // The audio gets the new time before the systems run, so sounds started in this frame
        // start at this frame's time.
        audio.Update(time.time);
        systems.Run();
    }
    void Aim(SlingshotControllA::State state) { world.Get<SlingshotControllA>(slingshot).state = state; }
    void Shoot(PlayerLockItemConfig::Type item) {
        // The item is read from queueType on the entity that carries the event; the three kinds of
        // shot differ in nothing else.
        world.Get<Slingshot>(slingshot).queueType = item;
        world.Get<SlingshotShotEvent>(slingshot);
    }
    // Counts add up over the whole test, and a sound missing from the list has been played 0
    // times.
    int Played(const std::string& sound) const {
        for (const auto& [name, count] : audio.PlayedCounts())
            if (name == sound)
                return count;
        return 0;
    }

    std::unique_ptr<Engine::Testing::RecordingAudioDevice> owned =
        std::make_unique<Engine::Testing::RecordingAudioDevice>();
    // Must be taken while `owned` still holds the device, since the next member moves it into the
    // audio.
    Engine::Testing::RecordingAudioDevice* device = owned.get();
    Engine::Audio audio{std::move(owned)};
    SoundMoments moments;
    Engine::Time time;
    Engine::Runtime runtime;
    AppLovin& appLovin = runtime.Scenes().CreateObject("Ads").AddBehaviour<AppLovin>();
    Ecs::World world;
    Ecs::Systems systems{world};
    std::function<void()> raise;
    Ecs::Entity door;
    Ecs::Entity slingshot;
};

// The cases share one world and their counts run on, so their order matters: `played` is the total
// so far, not the number for that case.
TEST_F(GameSoundSystemTest, EachMomentPlaysItsSoundOnceInTheFrameItHappens) {
    struct Case {
        const char* what;
        std::function<void(Ecs::World&, Ecs::Entity door)> raise;
        const char* sound;
        int played;
    };
    // The sling's release is heard with each shot, whatever the item, so after a stone, an arrow
    // and a unit it stands at 3. Holding the sling stretched adds nothing, because the sound
    // belongs to the change into that state.
    const Case cases[] = {
        {"the sling stretched",
         [this](Ecs::World&, Ecs::Entity) { Aim(SlingshotControllA::State::Stretched); }, "sling_stretch", 1},
        {"and held", [](Ecs::World&, Ecs::Entity) {}, "sling_stretch", 1},
        {"a stone shot", [this](Ecs::World&, Ecs::Entity) { Shoot(PlayerLockItemConfig::Type::Stone); },
         "stone_whoosh", 1},
        {"an arrow shot", [this](Ecs::World&, Ecs::Entity) { Shoot(PlayerLockItemConfig::Type::Arrow); },
         "arrow_release", 1},
        {"a unit shot", [this](Ecs::World&, Ecs::Entity) { Shoot(PlayerLockItemConfig::Type::Unit); },
         "sling_release", 3},
        {"the sling stretched again",
         [this](Ecs::World&, Ecs::Entity) {
             Aim(SlingshotControllA::State::Idle);
             // This frame runs inside the outer one and lets the system see the sling idle.
             // Without it the system would find the sling stretched in both frames and miss the
             // second stretch.
             Frame();
             Aim(SlingshotControllA::State::Stretched);
         },
         "sling_stretch", 2},
        {"a stone burst", [](Ecs::World& w, Ecs::Entity) { w.Get<StoneBurstEvent>(w.NewEntity()); },
         "stone_burst", 1},
        {"an arrow hit", [](Ecs::World& w, Ecs::Entity) { w.Get<ArrowHitEvent>(w.NewEntity()); }, "arrow_hit",
         1},
        {"two units landing",
         [](Ecs::World& w, Ecs::Entity) {
             // An entity holds one component of a type, so two landings in one frame need two
             // entities, and each is heard.
             w.Get<CharacterOfSlingshotLandEvent>(w.NewEntity());
             w.Get<CharacterOfSlingshotLandEvent>(w.NewEntity());
         },
         "unit_land", 2},
        {"a unit standing up",
         [](Ecs::World& w, Ecs::Entity) { w.Get<CharacterOfSlingshotStandUpEvent>(w.NewEntity()); },
         "unit_stand", 1},
        {"a sword blow", [](Ecs::World& w, Ecs::Entity) { w.Get<CharacterAttackEvent>(w.NewEntity()); },
         "sword_blow", 1},
        {"a bow shot",
         [](Ecs::World& w, Ecs::Entity) { w.Get<CharacterAttackEvent>(w.NewEntity()).ranged = true; },
         "bow_shot", 1},
        {"two deaths",
         [](Ecs::World& w, Ecs::Entity) {
             // These entities have no Door, so each counts as a soldier. The next case raises the
             // same event on the door, and the total stays at 2.
             w.Get<HealthZeroEvent>(w.NewEntity());
             w.Get<HealthZeroEvent>(w.NewEntity());
         },
         "soldier_death", 2},
        {"the door at zero is no soldier's death",
         [](Ecs::World& w, Ecs::Entity d) { w.Get<HealthZeroEvent>(d); }, "soldier_death", 2},
        {"a blow on the door", [](Ecs::World& w, Ecs::Entity d) { w.Get<Health>(d).cur -= 10; }, "door_blow",
         1},
        {"the door breaking",
         [](Ecs::World& w, Ecs::Entity d) {
             // Health falls to 0 in the same frame as the break event. The break replaces the
             // blow, so the next case still finds door_blow at 1.
             w.Get<Health>(d).cur = 0;
             w.Get<DoorDestroyEvent>(w.NewEntity());
         },
         "door_break", 1},
        {"the last blow is heard as the break", [](Ecs::World&, Ecs::Entity) {}, "door_blow", 1},
        {"the reward of a video",
         [this](Ecs::World&, Ecs::Entity) {
             // The sound needs the video finished and its reward earned. The next case takes back
             // the earned flag, and the total stays at 1.
             appLovin.rewardedVideoFinished = appLovin.rewardedVideoRewardEarned = true;
         },
         "reward", 1},
        {"the next video closed without its reward",
         [this](Ecs::World&, Ecs::Entity) { appLovin.rewardedVideoRewardEarned = false; }, "reward", 1},
        {"a button",
         [](Ecs::World& w, Ecs::Entity) {
             w.Get<Engine::UiClickEvent>(w.NewEntity()).widgetName = "fail.restart";
         },
         "button", 1},
        {"the tap to start makes no click",
         [](Ecs::World& w, Ecs::Entity) {
             // Told apart from other buttons by its widget name, so the total stays at the 1 of
             // the case before.
             w.Get<Engine::UiClickEvent>(w.NewEntity()).widgetName = "lobby.start";
         },
         "button", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame([&] { c.raise(world, door); });
        EXPECT_EQ(Played(c.sound), c.played);
        // A second, quiet frame shows that the event is gone and that a state which merely lasts
        // does not sound again.
        Frame();
        EXPECT_EQ(Played(c.sound), c.played);
    }
}

TEST_F(GameSoundSystemTest, CoinsOfOneFlightRiseInPitchAndAPauseStartsAgainLow) {
    // Raises n arrivals within a single frame, each on an entity of its own.
    auto coins = [&](int n) {
        Frame([&] {
            for (int i = 0; i < n; ++i)
                world.Get<CoinMoverFinishEvent>(world.NewEntity()).amount = 1;
        });
    };
    // The copies are loaded in order, so a copy's device number is the first copy's plus its pitch step.
    int first = 0;
    const auto definitions = Engine::SoundDefinitions::Load(SLINGSHOT_CONTENT_DIR);
    ASSERT_TRUE(definitions.Ok());
    for (const auto& effect : definitions->effects) {
        if (effect.name == "coin")
            break;
        // Adds up the copies of the effects listed before the coin. With effects of 1 and 3
        // variants ahead of it, the coin's first copy would have number 4.
        first += effect.variants;
    }
    // Drops what earlier frames may have played, so the record holds the coins alone.
    device->played.clear();
    coins(2);
    Frame();
    coins(1);
    // 60 frames of 1/60 s make the pause. The single quiet frame further up is too short to end
    // the flight.
    for (int i = 0; i < 60; ++i) // a second without coins
        Frame();
    coins(1);
    // The two coins of one frame take steps 0 and 1, the next coin step 2, and the one after the
    // pause starts at step 0 again.
    const std::vector<int> rising{first, first + 1, first + 2, first};
    EXPECT_EQ(device->played, rising);
    EXPECT_EQ(Played("coin"), 4);
}

TEST_F(GameSoundSystemTest, APhaseChangeSwitchesTheMusicAndPlaysItsSting) {
    struct Case {
        Game::State phase;
        const char* music;
        const char* sound;
    };
    // SetUp leaves the phase at Game, so the list opens with another one; each entry has to differ
    // from the one before to be a change. None and Fail stop the music, and a null sound means
    // that no sting is checked.
    const Case cases[] = {{Game::State::Lobby, "lobby", nullptr},
                          {Game::State::Game, "battle", "level_start"},
                          {Game::State::None, "", "win_sting"},
                          {Game::State::Lobby, "lobby", nullptr},
                          {Game::State::Fail, "", "fail_sting"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.phase));
        // Compared with the count so far, since this sting may have sounded before, for instance
        // in SetUp's own Game phase.
        const int before = c.sound ? Played(c.sound) : 0;
        for (Ecs::Entity e : world.Filter<Ecs::Inc<Game>>())
            world.Get<Game>(e).SetState(c.phase);
        // 90 frames of 1/60 s are 1.5 s. The sting must still have played just once by then.
        for (int i = 0; i < 90; ++i) // past the fade
            Frame();
        EXPECT_EQ(audio.MusicPlaying(), c.music);
        if (c.sound) {
            EXPECT_EQ(Played(c.sound), before + 1);
        }
    }
}

} // namespace
} // namespace Client
