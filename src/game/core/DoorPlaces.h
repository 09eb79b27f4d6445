#pragma once

#include "ecs/World.h"

#include <glm/vec3.hpp>
#include <optional>
#include <span>
#include <vector>

namespace Engine {
class Collider;
class NavMesh;
} // namespace Engine

namespace Client {

/// The places along the door where its attackers stand to strike it, one attacker a place, so
/// that a crowd spreads along the whole door instead of piling up in front of its middle and
/// pushing its latecomers out of reach.
///
/// A place lies on the navigation mesh, on the attacker's side of the door, within the
/// attacker's reach of the door's colliders and clear of every other held place by both
/// attackers' radii. Places nearer the door come first, so that the first to come fill the
/// front row and the later ones stand behind them, still within reach.
class DoorPlaces {
public:
    /// The place `who` holds, or the best free one for an attacker of `radius` and `reach`
    /// standing at `from`, which it then holds; nothing when every place is taken. Places of
    /// attackers that are no longer alive are free again.
    std::optional<glm::vec3> Claim(Ecs::Entity who, const glm::vec3& from, float radius, float reach,
                                   std::span<const Engine::Collider* const> door,
                                   const Engine::NavMesh& mesh);
    /// The place `who` holds, if any.
    std::optional<glm::vec3> Held(Ecs::Entity who) const;
    /// `who` gives its place up (it left the door or fights elsewhere).
    void Release(Ecs::Entity who);
    /// Every place is free again and the door's shape is measured anew at the next claim.
    void Clear();

    /// Room kept between two attackers' bodies, and between a place and the end of reach, metres.
    static constexpr float kGap = 0.1f;

private:
    struct Candidate {
        glm::vec3 at;
        float toDoor; ///< Distance to the door's colliders.
        float side;   ///< Which side of the door: the sign matches the attacker's.
    };
    /// The places for one size of attacker, measured once.
    struct Layout {
        float radius;
        float reach;
        std::vector<Candidate> candidates;
    };
    struct Holder {
        Ecs::Entity who;
        glm::vec3 at;
        float radius;
    };

    const Layout& LayoutFor(float radius, float reach, std::span<const Engine::Collider* const> door,
                            const Engine::NavMesh& mesh);
    bool Free(const glm::vec3& at, float radius) const;

    std::vector<Layout> _layouts;
    std::vector<Holder> _holders;
};

/// Distance from `from` to the nearest point of `colliders`; nothing when there are none.
std::optional<float> DistanceToColliders(std::span<const Engine::Collider* const> colliders,
                                         const glm::vec3& from);
/// The point of `colliders` nearest `from`; nothing when there are none.
std::optional<glm::vec3> ClosestPointOf(std::span<const Engine::Collider* const> colliders,
                                        const glm::vec3& from);

} // namespace Client
