#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

namespace Engine {

class Collider;
class SceneObject;

/// A set of physics layers, one bit per layer (bit n is layer n).
using LayerMask = std::uint32_t;

constexpr int physicsLayerCount = 32;
constexpr LayerMask allLayers = 0xffffffffu;
constexpr LayerMask LayerBit(int layer) {
    return LayerMask{1} << layer;
}

/// Whether a query meets trigger colliders.
enum class QueryTriggers { Collide, Ignore };

/// The first thing a line cast met.
struct RaycastHit {
    glm::vec3 point{0};  ///< World position of the hit.
    glm::vec3 normal{0}; ///< Surface normal at the hit, unit length, facing the caster.
    float distance = 0;  ///< From the line's start to the hit, in metres. [Limit: >= 0]
    Collider* collider = nullptr;
    SceneObject* object = nullptr; ///< The collider's object.
    int layer = 0;                 ///< The collider's layer. [Limit: 0 to 31]
};

/// A collision that began in the last physics step, as seen by one of its two colliders.
struct Collision {
    Collider* collider = nullptr; ///< The receiver's own collider.
    Collider* other = nullptr;    ///< The collider it touched.
    glm::vec3 point{0};           ///< World position of a contact.
    glm::vec3 normal{0};          ///< Contact normal, unit length, pointing from `other` to `collider`.
};

} // namespace Engine
