/*
 * Checks the looping tune of each playing bard: its start, its volume by distance from the camera,
 * and its end. The tests set the bards' state by hand, run the system and read the channels of a
 * recording device. The volume is worked out anew in each run, so moving the camera shows in the
 * next one.
 */
#include "game/systems/game/BardTuneSystem.h"

#include "ecs/PipelineReady.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "game/core/config/SoundMoments.h"
#include "game/systems/combat/CombatFixture.h"

#include <gtest/gtest.h>

namespace Client {
namespace {

using namespace Components;

/// Bards on the combat field, heard from a camera, on a device that records what it is told.
struct BardTuneSystemTest : CombatTest::CombatFixture, ::testing::Test {
    BardTuneSystemTest() {
        EXPECT_TRUE(audio.LoadContent(SLINGSHOT_CONTENT_DIR).Ok());
        // The callback accepts each sound name it is asked about, so loading the moments does not
        // depend on which sounds the audio knows.
        auto shipped =
            SoundMoments::Load(SLINGSHOT_CONTENT_DIR, [](const std::string&, bool) { return true; });
        EXPECT_TRUE(shipped.Ok());
        moments = *shipped;
        camera = &Scenes().CreateObject("Camera");
        sceneData->cameraTransform = camera;
        systems.Add<BardTuneSystem>();
        systems.Inject(audio).Inject(moments).Inject(*sceneData);
        EXPECT_TRUE(EcsTests::InitAllSteps(systems));
    }
    Ecs::Entity Bard(const glm::vec3& at) {
        return Spawn(0, at, {.attack = UnitAttackType::None, .ai = CharacterAiType::Bard});
    }
    void Play(Ecs::Entity bard, bool playing) {
        // No bard AI runs in this pipeline, so the state stays as set here until the next Play.
        world.Get<AiBard>(bard).state = playing ? AiBard::State::PlayMusic : AiBard::State::MoveToAlly;
    }
    /// The volumes of the tunes sounding now.
    std::vector<float> Tunes() {
        std::vector<float> volumes;
        // A tune is known by its looping channel. One at volume 0 still counts, which is how a
        // bard out of hearing can be told from a silent one.
        for (const auto& [channel, c] : device->channels)
            if (c.playing && c.loop)
                volumes.push_back(c.volume);
        return volumes;
    }

    std::unique_ptr<Engine::Testing::RecordingAudioDevice> owned =
        std::make_unique<Engine::Testing::RecordingAudioDevice>();
    // Taken before `owned` is moved into `audio`; the order of these three members matters.
    Engine::Testing::RecordingAudioDevice* device = owned.get();
    Engine::Audio audio{std::move(owned)};
    SoundMoments moments;
    Engine::SceneObject* camera = nullptr;
};

TEST_F(BardTuneSystemTest, ATuneLoopsFromEachPlayingBardLouderNearTheCameraAndStopsWhenItStops) {
    // Places are fractions of the loaded hearing distance, so the test holds when that setting
    // changes.
    const float hearing = moments.bardHearingDistance;
    const Ecs::Entity near = Bard({0, 0, hearing * 0.25f});
    const Ecs::Entity far = Bard({0, 0, hearing * 0.75f});
    const Ecs::Entity deaf = Bard({0, 0, hearing * 2});
    systems.Run();
    EXPECT_TRUE(Tunes().empty()) << "walking bards are silent";
    Play(near, true);
    Play(far, true);
    Play(deaf, true);
    systems.Run();
    std::vector<float> volumes = Tunes();
    // After sorting, index 0 is `deaf`, 1 is `far` and 2 is `near`.
    std::sort(volumes.begin(), volumes.end());
    ASSERT_EQ(volumes.size(), 3u) << "one loop per playing bard";
    EXPECT_FLOAT_EQ(volumes[0], 0) << "beyond hearing";
    EXPECT_GT(volumes[2], volumes[1]) << "the nearer is the louder";
    systems.Run();
    EXPECT_EQ(Tunes().size(), 3u) << "a tune that plays on is not started again";
    // The device hears each tune through the effects volume: compare with the nearest before.
    const float nearestBefore = volumes[2];
    camera->SetPosition({0, 0, hearing * 0.75f});
    systems.Run();
    volumes = Tunes();
    // Volume falls evenly with distance: at a quarter of the hearing distance the near bard had 1
    // - 0.25 = 0.75 of full volume, so dividing by 0.75 gives full volume.
    EXPECT_NEAR(*std::max_element(volumes.begin(), volumes.end()), nearestBefore / 0.75f, 1e-4f)
        << "the far bard, now at the camera, at full volume";
    Play(near, false);
    world.DelEntity(far); // as a dead bard's entity goes
    systems.Run();
    // The near bard stopped by its state and the far one by losing its entity; the loop left is
    // that of `deaf`, at volume 0.
    EXPECT_EQ(Tunes().size(), 1u);
    systems.Destroy();
    EXPECT_TRUE(Tunes().empty()) << "the level's end silences the rest";
}

} // namespace
} // namespace Client
