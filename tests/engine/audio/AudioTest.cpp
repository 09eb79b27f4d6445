/*
 * Exercises Audio on a RecordingAudioDevice with the shipped sound definitions, so nothing is
 * audible and the tests pass the time themselves through Update. Audio owns the device, while the
 * fixture keeps a raw pointer to read back what the device was told. Count reads Audio's own tally
 * of plays, and Effect gives the defined values that expected volumes and voice limits are built
 * from, so retuning those numbers needs no change here.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/audio/SoundDefinitions.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <map>

namespace Engine {
namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<Testing::RecordingAudioDevice>();
        // Taken before the move empties owned; it stays valid as long as audio keeps the device.
        device = owned.get();
        audio = std::make_unique<Audio>(std::move(owned));
        const Status loaded = audio->LoadContent(SLINGSHOT_CONTENT_DIR);
        // A fatal failure in SetUp also skips the test body, so the tests can rely on loaded
        // content.
        ASSERT_TRUE(loaded.Ok()) << loaded.Err().Text();
        definitions = std::move(SoundDefinitions::Load(SLINGSHOT_CONTENT_DIR).Value());
    }
    int Count(const std::string& sound) const {
        for (const auto& [name, count] : audio->PlayedCounts())
            if (name == sound)
                return count;
        // A sound that never started has no entry, which counts as 0.
        return 0;
    }
    // The reference points into definitions. An unknown name throws, which fails the test that
    // asked for it.
    const SoundEffectDefinition& Effect(const std::string& name) const {
        for (const auto& e : definitions.effects)
            if (e.name == name)
                return e;
        throw std::out_of_range(name);
    }

    Testing::RecordingAudioDevice* device = nullptr;
    std::unique_ptr<Audio> audio;
    SoundDefinitions definitions;
};

TEST_F(AudioTest, ASoundAtItsVoiceLimitRestartsItsOldestVoiceAndEveryPlayCounts) {
    const int limit = Effect("sword_blow").voices;
    for (int i = 0; i < limit + 2; ++i) {
        // The plays come 0.01 s apart, so one voice is clearly the oldest. With a limit of 3, for
        // example, five plays leave three voices and a count of 5.
        audio->Update(0.01 * i);
        audio->Play("sword_blow");
    }
    EXPECT_EQ(audio->Voices("sword_blow"), limit);
    EXPECT_EQ(Count("sword_blow"), limit + 2);
    audio->Play("button"); // another sound still finds a channel
    EXPECT_EQ(audio->Voices("button"), 1);
    audio->Update(5.0); // long after every voice ended
    EXPECT_EQ(audio->Voices("sword_blow"), 0);
}

TEST_F(AudioTest, NothingPlaysWhileEffectsAreOffOrTheFocusIsLost) {
    audio->SetEffectsEnabled(false);
    audio->Play("button");
    audio->SetEffectsEnabled(true);
    audio->SetFocused(false);
    EXPECT_TRUE(device->paused);
    audio->Play("button");
    // Neither refused play may be made up for later: the count is still 0 here and reaches 1 with
    // the next Play after the focus returns.
    EXPECT_EQ(Count("button"), 0);
    audio->SetFocused(true);
    EXPECT_FALSE(device->paused);
    audio->Play("button");
    EXPECT_EQ(Count("button"), 1);
}

TEST_F(AudioTest, ChannelAndMusicVolumesMultiplyMasterGroupAndOwnLevels) {
    struct Case {
        Audio::Volumes volumes;
        float loop;
    };
    const Case cases[] = {{{1, 1, 1}, 1}, {{0.5f, 1, 0.2f}, 1}, {{0.5f, 0.5f, 1}, 0.4f}, {{0, 1, 1}, 1}};
    std::map<std::string, float> own;
    for (const auto& t : definitions.tracks)
        own[t.name] = t.volume;
    audio->PlayMusic("lobby", 0);
    const Audio::LoopId loop = audio->StartLoop("bard_tune", 1);
    // Kept now, because each door_blow below overwrites lastChannel.
    const int loopChannel = device->lastChannel;
    for (const Case& c : cases) {
        audio->SetVolumes(c.volumes);
        audio->SetLoopVolume(loop, c.loop);
        audio->Play("door_blow");
        // With master 0.5, effects 0.5 and a loop level of 0.4, the loop must sound at 0.1 of its
        // own volume. The bard's tune is defined as a track but runs on a channel, so it follows
        // the effects volume and not the music volume.
        const float group = c.volumes.master * c.volumes.effects;
        EXPECT_FLOAT_EQ(device->channels[device->lastChannel].volume, group * Effect("door_blow").volume);
        EXPECT_FLOAT_EQ(device->channels[loopChannel].volume, group * own["bard_tune"] * c.loop);
        EXPECT_FLOAT_EQ(device->musicVolume, c.volumes.master * c.volumes.music * own["lobby"]);
    }
}

TEST_F(AudioTest, MusicChangesAfterTheFadeAndFollowsItsSwitch) {
    audio->Update(0);
    audio->PlayMusic("lobby", 1);
    EXPECT_EQ(audio->MusicPlaying(), "lobby");
    audio->PlayMusic("lobby", 1); // the same track goes on
    EXPECT_EQ(audio->MusicPlaying(), "lobby");
    // The clock still stands at 0, so the fade-out of one second ends at 1.0: the update to 0.5
    // must not start the new track, the one to 1.0 must.
    audio->PlayMusic("battle", 1);
    EXPECT_EQ(audio->MusicPlaying(), ""); // fading out
    audio->Update(0.5);
    EXPECT_EQ(audio->MusicPlaying(), "");
    audio->Update(1.0);
    EXPECT_EQ(audio->MusicPlaying(), "battle");
    audio->SetMusicEnabled(false);
    EXPECT_EQ(audio->MusicPlaying(), "");
    EXPECT_EQ(device->music, -1);
    audio->PlayMusic("lobby", 1); // remembered while off
    audio->SetMusicEnabled(true);
    EXPECT_EQ(audio->MusicPlaying(), "lobby");
    audio->Update(2.0);
    // This fade-out begins at 2.0 and ends at 3.0, the earliest time at which the next track may
    // start.
    audio->StopMusic(1);
    EXPECT_EQ(audio->MusicPlaying(), "");
    audio->PlayMusic("battle", 1); // waits for the fade-out, which the mixer cannot overlap
    EXPECT_EQ(audio->MusicPlaying(), "");
    EXPECT_EQ(device->music, -1);
    audio->Update(3.0);
    EXPECT_EQ(audio->MusicPlaying(), "battle");
}

TEST_F(AudioTest, ALoopStopsWithTheEffectsSwitchAndComesBackWithIt) {
    const Audio::LoopId loop = audio->StartLoop("bard_tune", 0.5f);
    EXPECT_EQ(audio->Voices("bard_tune"), 1);
    audio->Update(100); // loops do not end
    EXPECT_EQ(audio->Voices("bard_tune"), 1);
    audio->SetEffectsEnabled(false);
    EXPECT_EQ(audio->Voices("bard_tune"), 0);
    audio->SetEffectsEnabled(true);
    EXPECT_EQ(audio->Voices("bard_tune"), 1);
    audio->StopLoop(loop);
    EXPECT_EQ(audio->Voices("bard_tune"), 0);
    // Coming back with the switch counts as a second play.
    EXPECT_EQ(Count("bard_tune"), 2);
}

TEST_F(AudioTest, AnUnknownNameIsReportedOnceAndPlaysNothing) {
    LogCapture log;
    audio->Play("trumpet");
    audio->Play("trumpet");
    audio->PlayMusic("opera");
    EXPECT_EQ(log.Count(LogLevel::Error, "no sound is called \"trumpet\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "no music is called \"opera\""), 1);
    // An unknown name must not even leave an entry with a count of 0.
    EXPECT_TRUE(audio->PlayedCounts().empty());
    EXPECT_EQ(audio->MusicPlaying(), "");
}

} // namespace
} // namespace Engine
