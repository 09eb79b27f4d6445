#include "game/core/DoorPlaces.h"

#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace Client {
namespace {

/// How far above or below a candidate the mesh may lie, metres.
constexpr float kMeshSearch = 0.5f;
/// Places nearer the door come first: a metre nearer outweighs this many metres of walking.
constexpr float kRowWeight = 4;

/// How finely a row is searched for room, metres.
constexpr float kAlongStep = 0.05f;
/// Rounding left in distances between grid points, metres.
constexpr float kTolerance = 1e-3f;

float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

/// The half extents of a collider's shape in its own space, a box round spheres and capsules.
glm::vec3 HalfExtents(const Engine::Collider& c) {
    if (c.GetShape() == Engine::Collider::Shape::Sphere)
        return glm::vec3(c.Radius());
    if (c.GetShape() == Engine::Collider::Shape::Capsule)
        return glm::vec3(std::max(c.Radius(), c.Height() * 0.5f));
    return c.Size() * 0.5f;
}

/// A point `along` metres on the line that runs `d` metres out from a box of half extents `hx`
/// and `hz`, round the side facing +z, from the middle of its left end to the middle of its right.
glm::vec2 OnOutline(float hx, float hz, float d, float along) {
    constexpr float quarter = 1.5707963f;
    const float arc = quarter * d;
    if (along < hz)
        return {-hx - d, along};
    if ((along -= hz) < arc)
        return glm::vec2(-hx, hz) + d * glm::vec2(-std::cos(along / d), std::sin(along / d));
    if ((along -= arc) < 2 * hx)
        return {-hx + along, hz + d};
    if ((along -= 2 * hx) < arc)
        return glm::vec2(hx, hz) + d * glm::vec2(std::sin(along / d), std::cos(along / d));
    return {hx + d, hz - (along - arc)};
}

float SideOf(const Engine::Collider& door, const glm::vec3& point) {
    const float side = glm::dot(point - door.Object().TransformPoint(door.Center()), door.Object().Forward());
    return side < 0 ? -1.f : 1.f;
}

} // namespace

std::optional<glm::vec3> ClosestPointOf(std::span<const Engine::Collider* const> colliders,
                                        const glm::vec3& from) {
    std::optional<glm::vec3> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Engine::Collider* c : colliders) {
        const glm::vec3 point = c->ClosestPoint(from);
        if (const float d = glm::distance(point, from); d < bestDistance) {
            bestDistance = d;
            best = point;
        }
    }
    return best;
}

std::optional<float> DistanceToColliders(std::span<const Engine::Collider* const> colliders,
                                         const glm::vec3& from) {
    const std::optional<glm::vec3> point = ClosestPointOf(colliders, from);
    if (!point)
        return std::nullopt;
    return glm::distance(*point, from);
}

const DoorPlaces::Layout& DoorPlaces::LayoutFor(float radius, float reach,
                                                std::span<const Engine::Collider* const> door,
                                                const Engine::NavMesh& mesh) {
    for (const Layout& layout : _layouts)
        if (layout.radius == radius && layout.reach == reach)
            return layout;
    Layout& layout = _layouts.emplace_back(Layout{radius, reach, {}});
    const float nearest = radius + kGap;
    const float farthest = reach - kGap;
    if (door.empty() || farthest < nearest)
        return layout;
    // Rows that follow the door's outline on both sides of the door, each a little less than a
    // body's width behind the one before; along each row, from one end to the other, a place
    // wherever a body fits between those already placed. A point off the mesh (in a wall, in the
    // ground's margin by the door) moves to the mesh nearby if it stays within reach; one nearer an
    // edge of the mesh than the body's radius is no place, as the crowd keeps bodies off the edges.
    const Engine::Collider& c = *door.front();
    const glm::vec3 half = HalfExtents(c);
    const float spacing = 2 * radius + kGap;
    auto standable = [&](float d, float along, float side, glm::vec3& onMesh) {
        const glm::vec2 flat = OnOutline(half.x, half.z, d, along);
        const glm::vec3 probe =
            c.Object().TransformPoint(c.Center() + glm::vec3(flat.x, -half.y, flat.y * side));
        return mesh.SamplePosition(probe, kMeshSearch, onMesh) &&
               mesh.DistanceToEdge(onMesh, radius) >= radius - kTolerance;
    };
    // The front row stands as near as the crowd lets a body come to the door's middle.
    float front = nearest;
    for (glm::vec3 unused;
         front <= farthest && !standable(front, half.z + 0.7853982f * front + half.x, 1, unused);)
        front += kAlongStep;
    for (float d = front; d <= farthest; d += spacing * 0.87f) {
        const float length = 2 * half.z + 3.1415927f * d + 2 * half.x;
        for (const float side : {1.f, -1.f})
            for (float along = 0; along <= length; along += kAlongStep) {
                glm::vec3 onMesh;
                if (!standable(d, along, side, onMesh))
                    continue;
                // Reach is measured from the attacker's feet, as perception measures it.
                const float toDoor = *DistanceToColliders(door, onMesh);
                const bool clear = std::none_of(
                    layout.candidates.begin(), layout.candidates.end(), [&](const Candidate& placed) {
                        return FlatDistance(placed.at, onMesh) < spacing - kTolerance;
                    });
                if (toDoor >= nearest - kTolerance && toDoor <= farthest && clear)
                    layout.candidates.push_back({onMesh, toDoor, SideOf(c, onMesh)});
            }
    }
    return layout;
}

bool DoorPlaces::Free(const glm::vec3& at, float radius) const {
    for (const Holder& h : _holders)
        if (FlatDistance(h.at, at) < h.radius + radius + kGap - kTolerance)
            return false;
    return true;
}

std::optional<glm::vec3> DoorPlaces::Claim(Ecs::Entity who, const glm::vec3& from, float radius, float reach,
                                           std::span<const Engine::Collider* const> door,
                                           const Engine::NavMesh& mesh) {
    if (std::optional<glm::vec3> held = Held(who))
        return held;
    std::erase_if(_holders, [](const Holder& h) { return !Ecs::IsAlive(h.who); });
    if (door.empty())
        return std::nullopt;
    const float side = SideOf(*door.front(), from);
    const Candidate* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& c : LayoutFor(radius, reach, door, mesh).candidates) {
        if (c.side != side)
            continue;
        const float score = kRowWeight * c.toDoor + glm::distance(c.at, from);
        if (score < bestScore && Free(c.at, radius)) {
            best = &c;
            bestScore = score;
        }
    }
    if (!best)
        return std::nullopt;
    _holders.push_back({who, best->at, radius});
    return best->at;
}

std::optional<glm::vec3> DoorPlaces::Held(Ecs::Entity who) const {
    for (const Holder& h : _holders)
        if (h.who == who)
            return h.at;
    return std::nullopt;
}

void DoorPlaces::Release(Ecs::Entity who) {
    std::erase_if(_holders, [&](const Holder& h) { return h.who == who; });
}

void DoorPlaces::Clear() {
    _layouts.clear();
    _holders.clear();
}

} // namespace Client
