// What the game plays, read from the snapshots' audio member of headless, seeded runs (the silent
// device counts every sound it is asked to play).
#include "PlayedGame.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Each test scripts a headless run, requires exit status 0 from Run, and only then reads back the
// snapshot files that the script's steps wrote. Most checks compare the counts under the audio
// member's sounds and its current music track, so a test places its snapshots between the events
// it wants to tell apart. The counts keep growing through a run, across scene changes too, and
// start afresh with the next one. Runs within one test share the data folder, which is how saved
// settings are seen to persist.
class SoundScenarioTest : public Scenario::PlayedGame {
protected:
    // A sound that has not been played has no key at all, so absence reads as 0. The contains
    // check must come first, because operator[] on a const json may not be given a missing key.
    static int Played(const nlohmann::json& snapshot, const std::string& sound) {
        const auto& sounds = snapshot["audio"]["sounds"];
        return sounds.contains(sound) ? sounds[sound].get<int>() : 0;
    }
    // The first widget with the name wins. A missing widget and one without text both give "", so
    // only a comparison with non-empty text proves that the widget is there.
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
    // The win button and the lobby are waited for by condition, not at a fixed time, so the limit
    // of 20 leaves ample room after the last timed step at 2.6.
    ASSERT_EQ(Run(script, readyAds, 20), 0) << Text(dir / "out.txt");
    EXPECT_EQ(Snapshot("lobby.json")["audio"]["music"], "lobby");
    const auto play = Snapshot("play.json");
    EXPECT_EQ(play["audio"]["music"], "battle");
    EXPECT_EQ(Played(play, "level_start"), 1);
    EXPECT_EQ(Played(play, "win_sting"), 0);
    const auto flight = Snapshot("flight.json");
    EXPECT_EQ(Played(flight, "win_sting"), 1);
    EXPECT_EQ(flight["audio"]["music"], "");
    // Only an upper bound is checked here, since the number landed by now depends on the flight;
    // the exact 8 is checked in next.json.
    EXPECT_LT(Played(flight, "coin"), 8); // the coins are still on their way
    const auto next = Snapshot("next.json");
    EXPECT_EQ(next["scene"], "Level02");
    EXPECT_EQ(Played(next, "coin"), 8);
    // Still 1 after Level02 has loaded: the count was carried over the scene change and the sting
    // was not repeated.
    EXPECT_EQ(Played(next, "win_sting"), 1);
    EXPECT_EQ(next["audio"]["music"], "lobby");
    EXPECT_NE(Log().find("Audio: headless, running silent"), std::string::npos);
}

TEST_F(SoundScenarioTest, AShotPlaysTheStretchReleaseAndFlightAndABurstOrAHitWhereItLands) {
    // A press and its release 0.05 s later at the same point, so tap(4.0) gives steps at 4.0 and
    // 4.05.
    auto tap = [](double at) {
        return nlohmann::json::array({{{"at", at}, {"pointer", "down"}, {"pos", {640, 300}}},
                                      {{"at", at + 0.05}, {"pointer", "up"}, {"pos", {640, 300}}}});
    };
    nlohmann::json script = {{{"at", 1.5}, {"pointerDown", "lobby.start"}},
                             {{"at", 1.55}, {"pointer", "up"}}};
    // The steps are added one by one, because pushing the returned array itself would nest it as a
    // single element.
    for (const auto& step : tap(4.0)) // the first item of a fresh save is a stone
        script.push_back(step);
    // The pointer has been up since 4.05, yet the sling is still stretched at 4.9: the release
    // sound follows later, by 6.8.
    script.push_back({{"at", 4.9}, {"snapshot", Snap("stretched.json")}});
    // Taken before the second tap at 8.0, so its counts belong to the stone alone.
    script.push_back({{"at", 6.8}, {"snapshot", Snap("burst.json")}});
    for (const auto& step : tap(8.0)) // then an arrow
        script.push_back(step);
    script.push_back({{"at", 11.0}, {"snapshot", Snap("stuck.json")}});
    ASSERT_EQ(Run(script, readyAds, 11.1), 0) << Text(dir / "out.txt");
    const auto stretched = Snapshot("stretched.json");
    EXPECT_EQ(Played(stretched, "sling_stretch"), 1);
    EXPECT_EQ(Played(stretched, "sling_release"), 0);
    const auto burst = Snapshot("burst.json");
    EXPECT_EQ(Played(burst, "sling_release"), 1);
    EXPECT_EQ(Played(burst, "stone_whoosh"), 1);
    EXPECT_EQ(Played(burst, "stone_burst"), 1);
    EXPECT_EQ(Played(burst, "arrow_release"), 0);
    const auto stuck = Snapshot("stuck.json");
    // Totals of both shots: one stretch from the stone and one from the arrow make 2, while
    // stone_burst stays at 1 because the arrow adds none.
    EXPECT_EQ(Played(stuck, "sling_stretch"), 2);
    EXPECT_EQ(Played(stuck, "sling_release"), 2);
    EXPECT_EQ(Played(stuck, "arrow_release"), 1);
    EXPECT_EQ(Played(stuck, "arrow_hit"), 1);
    EXPECT_EQ(Played(stuck, "stone_burst"), 1);
}

TEST_F(SoundScenarioTest, WithSoundAndMusicSwitchedOffNothingPlaysAndTheSwitchesSurviveARestart) {
    const nlohmann::json switchOff = {{{"at", 1.2}, {"click", "lobby.settings"}},
                                      {{"at", 1.3}, {"click", "settings.sound"}},
                                      {{"at", 1.4}, {"click", "settings.music"}},
                                      {{"at", 1.5}, {"snapshot", Snap("off.json")}},
                                      {{"at", 1.55}, {"click", "settings.close"}},
                                      {{"at", 1.6}, {"pointerDown", "lobby.start"}},
                                      {{"at", 2.6}, {"key", "F3"}},
                                      {{"at", 4.0}, {"snapshot", Snap("lost.json")}}};
    ASSERT_EQ(Run(switchOff, readyAds, 4.1), 0) << Text(dir / "out.txt");
    const auto off = Snapshot("off.json");
    EXPECT_EQ(Label(off, "settings.soundLabel"), "SOUND: OFF");
    EXPECT_EQ(Label(off, "settings.musicLabel"), "MUSIC: OFF");
    const auto lost = Snapshot("lost.json");
    // Only the click that opened the settings, before the sound went off, was heard.
    EXPECT_EQ(lost["audio"]["sounds"], (nlohmann::json{{"button", 1}}));
    EXPECT_EQ(lost["audio"]["music"], "");

    // This script never touches the switches, so their state can come only from what the first run
    // left in the data folder.
    const nlohmann::json restart = {{{"at", 1.2}, {"click", "lobby.settings"}},
                                    {{"at", 1.3}, {"snapshot", Snap("restart.json")}},
                                    {{"at", 1.4}, {"click", "settings.close"}},
                                    {{"at", 1.5}, {"pointerDown", "lobby.start"}},
                                    {{"at", 2.5}, {"snapshot", Snap("play.json")}}};
    ASSERT_EQ(Run(restart, readyAds, 2.6), 0) << Text(dir / "out.txt");
    const auto again = Snapshot("restart.json");
    EXPECT_FALSE(again["audio"]["effectsOn"].get<bool>());
    EXPECT_FALSE(again["audio"]["musicOn"].get<bool>());
    EXPECT_EQ(Label(again, "settings.soundLabel"), "SOUND: OFF");
    // Compared with an empty object, since a default json value is null and would not be equal to
    // it.
    EXPECT_EQ(Snapshot("play.json")["audio"]["sounds"], nlohmann::json::object());
    EXPECT_EQ(Snapshot("play.json")["audio"]["music"], "");
}

TEST_F(SoundScenarioTest, ABrokenSettingsFileIsReportedKeptAsideAndReplacedByTheDefaults) {
    std::filesystem::create_directories(dir / "data");
    // Well-formed JSON with one value of the wrong type. The music value is valid, yet it is
    // dropped as well: the file ends up with both switches true.
    Write(SettingsFile(), R"({"sound": "quiet", "music": false})");
    const nlohmann::json script = {{{"at", 1.3}, {"snapshot", Snap("lobby.json")}}};
    // Status 0 is part of the test: a bad settings file does not stop the game from starting.
    ASSERT_EQ(Run(script, readyAds, 1.4), 0) << Text(dir / "out.txt");
    const std::string out = Text(dir / "out.txt");
    EXPECT_NE(out.find("Settings: " + SettingsFile().string() +
                       ": at /sound: expected true or false (found "
                       "\"quiet\"); the defaults are used"),
              std::string::npos)
        << out;
    EXPECT_EQ(Text(SettingsFile().string() + ".broken"), R"({"sound": "quiet", "music": false})");
    EXPECT_EQ(Read(SettingsFile()), (nlohmann::json{{"sound", true}, {"music", true}}));
    // The defaults already apply in this same run, not just in the rewritten file.
    const auto lobby = Snapshot("lobby.json");
    EXPECT_TRUE(lobby["audio"]["effectsOn"].get<bool>());
    EXPECT_EQ(lobby["audio"]["music"], "lobby");
}

} // namespace
