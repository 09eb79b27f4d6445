#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Runtime;
}
namespace Client {
struct GameSnapshotRecord;
}

/// What the bot and the balance report read of the game in a frame: the snapshot's `game` member,
/// asked of the game alone as the plain values it writes (without the widgets and the rest of a
/// snapshot, and without building its JSON), so that reading it every frame allocates nothing once
/// warm. Everything here is on screen for a player.
struct AutoplayView {
    /// What the dotted trajectory shows: a shot's start, its velocity (m/s) and the gravity.
    struct Launch {
        glm::vec3 from{0};
        glm::vec3 velocity{0};
        glm::vec3 gravity{0};
    };

    std::string state; ///< "Lobby", "Game", "Fail", "None"; empty before the level's game exists.
    int subState = 0;  ///< The state's step (the win screen is a step of "Game").
    int level = -1;    ///< Counted from 0; -1 outside a level scene.
    int money = 0;
    int experience = 0; ///< The experience bar, percent.
    int openUnitsCount = 0;
    int upgradeLevels[3]{}; ///< Units, health and damage upgrades, as saved.
    bool hasSlingshot = false;
    std::optional<Launch> launch; ///< Absent without the slingshot's view.
    std::string loaded;           ///< The item loaded; empty while reloading.
    bool stretched = false;
    double cooldown = 0;  ///< Reload left, seconds.
    bool hasDoor = false; ///< False once the door fell (or before play).
    glm::vec3 door{0};
    int doorHealth = 0;
    int doorMaxHealth = 0;
    std::vector<glm::vec3> enemies; ///< Living enemies' feet, in order of creation.
    int players = 0;                ///< The player's living characters.
    int released = 0;               ///< Enemies the waves released so far.
    int wavePoints = 0;             ///< Wave points with enemies left to release.
    int projectiles = 0;            ///< Stones, arrows and units in flight.

    /// Reads the view of `runtime`'s game into this one (reusing its storage); a run without a
    /// level's game gives an empty view (`state` empty, `level` -1).
    void Read(Engine::Runtime& runtime);
    /// Reads the snapshot's `game` member as the game fills it; members it marks absent keep
    /// their empty values.
    void ReadGame(const Client::GameSnapshotRecord& game);
};
