/*
 * Starts the settings service over a folder made for each test and a silent audio device, and
 * checks the places that must agree on a switch: the value the service holds, the state of the
 * audio and the file on disk. Setting a switch changes all of them at once, so a second service
 * opened on the same folder can stand for the next start of the game. A file that cannot be used
 * must never stop the start: the service reports it, keeps a copy and goes on with the defaults.
 */
#include "game/core/settings/PlayerSettings.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "game/core/save/AtomicFile.h"
#include "game/core/save/TemporaryFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace Client {
namespace {

class PlayerSettingsTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return folder.Path() / SettingsService::fileName; }
    std::string Text(const std::filesystem::path& file) const {
        std::ifstream in(file);
        // A file that cannot be opened also reads as an empty string, so existence has to be
        // checked separately.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    Tavrine::Test::TemporaryFolder folder;
    Engine::Audio audio{std::make_unique<Engine::SilentAudioDevice>()};
};

TEST_F(PlayerSettingsTest, WithoutAFileEverythingIsOnAndNothingIsWritten) {
    SettingsService settings(folder.Path(), audio);
    EXPECT_TRUE(settings.Settings().sound);
    EXPECT_TRUE(settings.Settings().music);
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(PlayerSettingsTest, ASwitchIsAppliedAndWrittenAtOnceAndReadBackAtTheNextStart) {
    {
        SettingsService settings(folder.Path(), audio);
        settings.SetSound(false);
        EXPECT_FALSE(audio.EffectsEnabled());
        EXPECT_TRUE(audio.MusicEnabled());
        settings.SetMusic(false);
        EXPECT_FALSE(audio.MusicEnabled());
    }
    EXPECT_FALSE(std::filesystem::exists(Tavrine::AtomicFile::TemporaryPath(File())));
    // This audio has seen no switch yet, so its off states can only come from the file the first
    // service wrote.
    Engine::Audio next(std::make_unique<Engine::SilentAudioDevice>());
    SettingsService restarted(folder.Path(), next);
    EXPECT_FALSE(restarted.Settings().sound);
    EXPECT_FALSE(restarted.Settings().music);
    EXPECT_FALSE(next.EffectsEnabled());
    EXPECT_FALSE(next.MusicEnabled());
}

TEST_F(PlayerSettingsTest, ABrokenFileIsReportedKeptAsideAndReplacedByTheDefaults) {
    struct Case {
        const char* text;
        const char* where; ///< In the log line.
    };
    // The second case holds a valid `false` for sound, yet sound is expected on: one bad member
    // discards the whole file.
    const Case cases[] = {
        {R"({"sound": "off", "music": true})", "at /sound: expected true or false"},
        {R"({"sound": false, "volume": 3})", "at /volume"},
        {R"({"sound": false,)", "settings.json"},
        {R"([true, false])", "expected an object"},
        {"", "settings.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the service reads it.
        std::ofstream(File()) << c.text;
        Engine::LogCapture log;
        SettingsService settings(folder.Path(), audio);
        EXPECT_TRUE(settings.Settings().sound);
        EXPECT_TRUE(settings.Settings().music);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Settings: " + File().string()), 1);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, c.where), 1);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, "the defaults are used"), 1);
        EXPECT_EQ(Text(File().string() + ".broken"), c.text);
        EXPECT_EQ(Text(File()), PlayerSettings{}.ToJson());
    }
}

} // namespace
} // namespace Client
