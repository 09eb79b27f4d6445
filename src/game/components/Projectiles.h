#pragma once

#include "engine/scene/Ref.h"
#include "game/core/config/CharacterProjectileConfig.h"
#include "game/views/ViewsFwd.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <glm/vec3.hpp>

// Records of stones, arrows and launched units in flight.
namespace Client::Components {

struct ProjectileStone {
    Engine::Ref<View::ProjectileStone> view;
    Engine::ObjectRef trail;
    std::int32_t damage = 0;
    bool needInit = true;
    float lifetime = 0; ///< Seconds in flight.
};

/// Every arrow in flight.
struct Arrow {
    glm::vec3 velocity{0};
    glm::vec3 position{0};
    glm::vec3 castPrevPosition{0}; ///< Start of this frame's ray cast.
    bool isInit = false;
    bool useGravity = true;
    Engine::ObjectRef transform;
    float lifetime = 0;      ///< Seconds in flight.
    std::int32_t teamId = 0; ///< Team that shot it.
    std::int32_t damage = -1;
    const CharacterProjectileConfig* config = nullptr;
    Engine::ObjectRef trail;

    void Init(const glm::vec3& startPosition, const glm::vec3& startVelocity, std::int32_t team,
              const CharacterProjectileConfig* projectileConfig) {
        position = startPosition;
        velocity = startVelocity;
        teamId = team;
        config = projectileConfig;
    }
};

/// A stone burst (one frame, on an entity of its own; removed after the last step).
struct StoneBurstEvent {};
/// An arrow met something (one frame, on an entity of its own; removed after the last step).
struct ArrowHitEvent {};

/// An arrow stuck in a target, removed after a delay.
struct ArrowRemove {
    Engine::ObjectRef transform;
    float delay = 0; ///< Seconds before the arrow is removed.

    void Init(Engine::ObjectRef arrow, float seconds) {
        transform = arrow;
        delay = seconds;
    }
};

/// A unit shot from the slingshot, to become a launched unit.
struct CharacterOfSlingshotCreate {
    Engine::Ref<CharacterRagdollWrapper> characterRagdoll;
    const Engine::Template* characterView = nullptr;
    const Engine::Template* trailPrefab = nullptr;

    void Init(Engine::Ref<CharacterRagdollWrapper> ragdoll, const Engine::Template* view,
              const Engine::Template* trail) {
        characterRagdoll = ragdoll;
        characterView = view;
        trailPrefab = trail;
    }
};

/// A launched unit met the ground (one frame, on an entity of its own; removed after the last step).
struct CharacterOfSlingshotLandEvent {};
/// A launched unit began to stand up (one frame, on an entity of its own; removed after the last step).
struct CharacterOfSlingshotStandUpEvent {};

/// A launched unit in flight.
struct CharacterOfSlingshot {
    std::int32_t subState = 0;
    float stateTime = 0;
    float timer = 0;
    Engine::Ref<CharacterRagdollWrapper> characterRagdoll;
    const Engine::Template* prefab = nullptr;
    Engine::ObjectRef trail;
    float lifetime = 0;
    float lastSpeed = 0; ///< Speed of the body last frame, m/s, to hear it land.
    bool landed = false; ///< Its landing has been heard.
    /// The body's speed over its last frames, m/s. A body lying still shivers for a frame or two
    /// now and then (the contact solver); the median of these frames is its steady speed, which
    /// such a shiver leaves alone while any real move, longer than half of them, shows at once.
    std::array<float, 7> recentSpeeds{};
    std::int32_t recentSpeedCount = 0;

    /// Records this frame's speed and answers the steady speed.
    float SteadySpeed(float speed) {
        recentSpeeds[std::size_t(recentSpeedCount % std::int32_t(recentSpeeds.size()))] = speed;
        ++recentSpeedCount;
        const std::size_t count = std::min(std::size_t(recentSpeedCount), recentSpeeds.size());
        std::array<float, 7> sorted = recentSpeeds;
        std::nth_element(sorted.begin(), sorted.begin() + count / 2, sorted.begin() + count);
        return sorted[count / 2];
    }

    void Init(Engine::Ref<CharacterRagdollWrapper> ragdoll, const Engine::Template* characterView) {
        characterRagdoll = ragdoll;
        prefab = characterView;
    }
};

} // namespace Client::Components
