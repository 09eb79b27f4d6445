#pragma once

#include "engine/core/Result.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Client {

/// The moments of the game that make a sound.
enum class SoundMoment {
    ButtonClick,
    LevelStart,
    LevelFail,
    LevelWin,
    CoinArrival,
    SlingStretch,
    SlingRelease,
    StoneWhoosh,
    StoneBurst,
    ArrowRelease,
    ArrowHit,
    SwordBlow,
    BowShot,
    Death,
    DoorBlow,
    DoorBreak,
    UnitLand,
    UnitStand,
    VideoReward,
    Count
};

/// Which sound each moment plays and which music each phase of a level plays, from
/// content/audio/moments.json. A moment without a sound is silent.
struct SoundMoments {
    static constexpr const char* fileName = "audio/moments.json";
    static constexpr std::size_t count = std::size_t(SoundMoment::Count);

    std::array<std::string, count> sounds; ///< By moment; "" for silence.
    std::vector<std::string> silentButtons; ///< Widgets whose clicks make no button sound.
    std::string lobbyMusic;
    std::string battleMusic;
    float musicFadeSeconds = 1;  ///< [Limit: >= 0]
    std::string bardTune;        ///< Loops from each bard while it plays.
    float bardHearingDistance = 25; ///< Metres from the camera at which a bard falls silent. [Limit: > 0]
    float coinStreakSeconds = 0.6f; ///< Coins arriving closer than this rise in pitch. [Limit: >= 0]

    /// The name of `moment` in the file ("buttonClick", ...).
    static std::string_view Name(SoundMoment moment);
    const std::string& Sound(SoundMoment moment) const { return sounds[std::size_t(moment)]; }

    /// Reads the file under `contentDir`; `known(name, music)` says whether a sound (or a track)
    /// exists. An error names the file, the place and what was expected.
    static Engine::Result<SoundMoments> Load(const std::filesystem::path& contentDir,
                                             const std::function<bool(const std::string&, bool)>& known);
};

} // namespace Client
