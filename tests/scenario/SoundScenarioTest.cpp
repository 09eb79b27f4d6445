// What the game plays, read from the snapshots' audio member of headless, seeded runs (the silent
// device counts every sound it is asked to play).
#include "PlayedGame.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class SoundScenarioTest : public Scenario::PlayedGame {
protected:
    static int Played(const nlohmann::json& snapshot, const std::string& sound) {
        const auto& sounds = snapshot["audio"]["sounds"];
        return sounds.contains(sound) ? sounds[sound].get<int>() : 0;
    }
    static std::string Label(const nlohmann::json& snapshot, const std::string& widget) {
        for (const auto& w : snapshot["widgets"])
            if (w["name"] == widget)
                return w.value("text", "");
        return "";
    }
    std::filesystem::path SettingsFile() const { return dir / "data" / "settings.json"; }
    const nlohmann::json readyAds = {{"initDelaySeconds", 0}};
};

TEST_F(SoundScenarioTest, AWinPlaysTheStingAndOneCoinSoundPerArrivingCoinOverTheLevelsMusic) {
    const nlohmann::json script = {
        {{"at", 1.3}, {"snapshot", Snap("lobby.json")}},
        {{"at", 1.5}, {"pointerDown", "lobby.start"}},
        {{"at", 2.5}, {"snapshot", Snap("play.json")}},
        {{"at", 2.6}, {"key", "F2"}},
        {{"when", {{"pressable", "win.next"}}}, {"click", "win.next"}},
        {{"after", 0.5}, {"snapshot", Snap("flight.json")}},
        {{"when", {{"visible", "lobby.start"}}}, {"snapshot", Snap("loaded.json")}},
        {{"after", 0.5}, {"snapshot", Snap("next.json")}}};
    ASSERT_EQ(Run(script, readyAds, 20), 0) << Text(dir / "out.txt");
    EXPECT_EQ(Snapshot("lobby.json")["audio"]["music"], "lobby");
    const auto play = Snapshot("play.json");
    EXPECT_EQ(play["audio"]["music"], "battle");
    EXPECT_EQ(Played(play, "level_start"), 1);
    EXPECT_EQ(Played(play, "win_sting"), 0);
    const auto flight = Snapshot("flight.json");
    EXPECT_EQ(Played(flight, "win_sting"), 1);
    EXPECT_EQ(flight["audio"]["music"], "");
    EXPECT_LT(Played(flight, "coin"), 8); // the coins are still on their way
    const auto next = Snapshot("next.json");
    EXPECT_EQ(next["scene"], "Level02");
    EXPECT_EQ(Played(next, "coin"), 8);
    EXPECT_EQ(Played(next, "win_sting"), 1);
    EXPECT_EQ(next["audio"]["music"], "lobby");
    EXPECT_NE(Log().find("Audio: headless, running silent"), std::string::npos);
}

TEST_F(SoundScenarioTest, WithSoundAndMusicSwitchedOffNothingPlaysAndTheSwitchesSurviveARestart) {
    const nlohmann::json switchOff = {{{"at", 1.3}, {"click", "settings.sound"}},
                                      {{"at", 1.4}, {"click", "settings.music"}},
                                      {{"at", 1.5}, {"snapshot", Snap("off.json")}},
                                      {{"at", 1.6}, {"pointerDown", "lobby.start"}},
                                      {{"at", 2.6}, {"key", "F3"}},
                                      {{"at", 4.0}, {"snapshot", Snap("lost.json")}}};
    ASSERT_EQ(Run(switchOff, readyAds, 4.1), 0) << Text(dir / "out.txt");
    const auto off = Snapshot("off.json");
    EXPECT_EQ(Label(off, "settings.soundLabel"), "SOUND: OFF");
    EXPECT_EQ(Label(off, "settings.musicLabel"), "MUSIC: OFF");
    const auto lost = Snapshot("lost.json");
    EXPECT_EQ(lost["audio"]["sounds"], nlohmann::json::object());
    EXPECT_EQ(lost["audio"]["music"], "");

    const nlohmann::json restart = {{{"at", 1.3}, {"snapshot", Snap("restart.json")}},
                                    {{"at", 1.5}, {"pointerDown", "lobby.start"}},
                                    {{"at", 2.5}, {"snapshot", Snap("play.json")}}};
    ASSERT_EQ(Run(restart, readyAds, 2.6), 0) << Text(dir / "out.txt");
    const auto again = Snapshot("restart.json");
    EXPECT_FALSE(again["audio"]["effectsOn"].get<bool>());
    EXPECT_FALSE(again["audio"]["musicOn"].get<bool>());
    EXPECT_EQ(Label(again, "settings.soundLabel"), "SOUND: OFF");
    EXPECT_EQ(Snapshot("play.json")["audio"]["sounds"], nlohmann::json::object());
    EXPECT_EQ(Snapshot("play.json")["audio"]["music"], "");
}

TEST_F(SoundScenarioTest, ABrokenSettingsFileIsReportedKeptAsideAndReplacedByTheDefaults) {
    std::filesystem::create_directories(dir / "data");
    Write(SettingsFile(), R"({"sound": "quiet", "music": false})");
    const nlohmann::json script = {{{"at", 1.3}, {"snapshot", Snap("lobby.json")}}};
    ASSERT_EQ(Run(script, readyAds, 1.4), 0) << Text(dir / "out.txt");
    const std::string out = Text(dir / "out.txt");
    EXPECT_NE(out.find("Settings: " + SettingsFile().string() +
                       ": at /sound: expected true or false (found "
                       "\"quiet\"); the defaults are used"),
              std::string::npos)
        << out;
    EXPECT_EQ(Text(SettingsFile().string() + ".broken"), R"({"sound": "quiet", "music": false})");
    EXPECT_EQ(Read(SettingsFile()), (nlohmann::json{{"sound", true}, {"music", true}}));
    const auto lobby = Snapshot("lobby.json");
    EXPECT_TRUE(lobby["audio"]["effectsOn"].get<bool>());
    EXPECT_EQ(lobby["audio"]["music"], "lobby");
}

} // namespace
