/*
 * Ties each sound moment to its name in the JSON file and loads the sound and music choices from
 * there. Load looks up each key of "moments" in the name table and uses its position as the slot
 * in sounds. Sound and track names must pass the caller's check, while silent button names are
 * stored without it. Optional members that are absent leave the record's defaults in place.
 */
#include "game/core/config/SoundMoments.h"

#include "engine/json/JsonReader.h"

#include <algorithm>

namespace Client {
namespace {

// Must keep the order of SoundMoment, as the enum value is the index. One entry too few still
// compiles and leaves the last name empty.
constexpr std::array<std::string_view, SoundMoments::count> names = {
    "buttonClick", "levelStart",  "levelFail", "levelWin", "coinArrival", "slingStretch", "slingRelease",
    "stoneWhoosh", "stoneBurst",  "arrowRelease", "arrowHit", "swordBlow", "bowShot",      "death",
    "doorBlow",    "doorBreak",   "unitLand",  "unitStand", "videoReward"};

} // namespace

// Count is not a valid argument, as it would index one past the table.
std::string_view SoundMoments::Name(SoundMoment moment) {
    return names[std::size_t(moment)];
}

Engine::Result<SoundMoments> SoundMoments::Load(const std::filesystem::path& contentDir,
                                                const std::function<bool(const std::string&, bool)>& known) {
    return Engine::LoadRecord(contentDir / fileName, fileName, [&](const Engine::JsonNode& root) {
        auto sound = [&](const Engine::JsonNode& node, bool music) {
            std::string name = node.Name();
            if (!known(name, music))
                node.Fail(music ? "the name of a track in audio/music.json"
                                : "the name of a sound in audio/effects.json or audio/music.json");
            return name;
        };
        Engine::JsonObject members(root);
        SoundMoments m;
        const Engine::JsonNode moments = members["moments"];
        moments.ForEachMember([&](const std::string& key, const Engine::JsonNode& value) {
            const auto at = std::find(names.begin(), names.end(), key);
            // Relies on Fail not returning: the end position would index past sounds.
            if (at == names.end())
                value.Fail("one of the game's moments (\"buttonClick\", \"levelStart\", ...)", "\"" + key + "\"");
            m.sounds[std::size_t(at - names.begin())] = sound(value, false);
        });
        if (const auto silent = members.Find("silentButtons"))
            for (std::size_t i = 0; i < silent->NonEmptySize(); ++i)
                m.silentButtons.push_back(silent->At(i).Name());
        Engine::JsonObject music(members["music"]);
        m.lobbyMusic = sound(music["lobby"], true);
        m.battleMusic = sound(music["battle"], true);
        if (const auto fade = music.Find("fadeSeconds"))
            m.musicFadeSeconds = fade->Float(0, 10);
        music.Done();
        // Checked as a sound rather than a music track, although it loops.
        if (const auto bard = members.Find("bardTune"))
            m.bardTune = sound(*bard, false);
        if (const auto distance = members.Find("bardHearingDistance"))
            m.bardHearingDistance = distance->Float(0.1f, 1000);
        if (const auto streak = members.Find("coinStreakSeconds"))
            m.coinStreakSeconds = streak->Float(0, 10);
        members.Done();
        return m;
    });
}

} // namespace Client
