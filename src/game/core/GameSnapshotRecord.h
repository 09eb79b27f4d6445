#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Client {

/// The `game` member of a snapshot as plain values, before it is written as JSON: what a player
/// sees of the level. Filled again every time it is asked for, reusing its storage, so that a
/// reader that asks every frame (the bot) allocates nothing once its lists have grown.
struct GameSnapshotRecord {
    struct Upgrades {
        std::int32_t unitsLevel = 0;
        std::int32_t hpLevel = 0;
        std::int32_t damageLevel = 0;
    };
    /// What the dotted trajectory shows, to the millimetre.
    struct Launch {
        glm::dvec3 from{0};
        glm::dvec3 velocity{0}; ///< m/s.
        glm::dvec3 gravity{0};
    };
    struct Slingshot {
        std::vector<std::string> queue; ///< Lock item names, in queue order.
        std::int32_t cursor = 0;
        bool hasLoaded = false; ///< False while reloading or before the first load.
        std::string loaded;
        bool stretched = false;
        float cooldown = 0;           ///< Reload left, seconds.
        std::optional<Launch> launch; ///< Absent without the slingshot's view.
    };
    struct Door {
        std::int32_t health = 0;
        std::int32_t maxHealth = 0;
        std::optional<glm::dvec3> position; ///< To the centimetre; absent without its object.
    };
    struct Character {
        std::int32_t team = 0;
        std::string kind; ///< Its template.
        std::int32_t health = 0;
        std::int32_t maxHealth = 0;
        const char* ai = "";
        std::int32_t damage = 0;
        std::int32_t buff = 0;
        glm::dvec3 position{0}; ///< To the centimetre.
    };

    const char* state = nullptr; ///< Absent (nullptr) before the game system made the game entity.
    std::int32_t subState = 0;
    std::int32_t level = 0;
    std::string scene;
    std::int32_t money = 0;
    std::int32_t experience = 0;
    Upgrades upgrades;
    std::int32_t openUnitsCount = 0;
    std::size_t stones = 0, arrows = 0, units = 0; ///< Projectiles in flight.
    bool hasSlingshot = false;
    Slingshot slingshot;
    bool hasDoor = false;
    Door door;
    /// Play has begun: `characters` and the waves are shown.
    bool playBegun = false;
    std::vector<Character> characters; ///< The living, the player's first, in order of creation.
    std::size_t wavePoints = 0;
    std::int32_t released = 0;
};

} // namespace Client
