#pragma once

#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Rigidbody;
} // namespace Engine

namespace Client {

/// One physics bone of a rag-doll template: the collider, body and joint put on the bone object of
/// that name, which the character's renderer makes when it wakes.
struct RagdollBone {
    enum class Shape { Capsule, Box, Sphere };

    std::string bone;   ///< Name of the bone object ("Hips", "LeftUpperArm", ...).
    std::string parent; ///< Bone whose body the joint holds on to; empty for the root body.
    Shape shape = Shape::Capsule;
    float radius = 0.1f;  ///< Sphere or capsule radius, metres. [Limit: > 0]
    float height = 0.3f;  ///< Capsule height with its caps, metres. [Limit: > 0]
    int axis = 1;         ///< Capsule axis: 0 x, 1 y, 2 z.
    glm::vec3 size{0.2f}; ///< Box edge lengths, metres.
    glm::vec3 center{0};  ///< Collider centre in the bone's space, metres.
    float mass = 1;       ///< Kilograms. [Limit: > 0]
    float swing1 = 45;    ///< Joint cone limits, degrees.
    float swing2 = 45;
    float twist = 20;
};

/// The bone objects below `root` called `name`, searched depth first; nullptr when there is none.
Engine::SceneObject* FindBone(Engine::SceneObject& root, const std::string& name);

/// Puts the collider, kinematic body and joint of every entry on its bone below `root`, on
/// `layer`. Bodies come back in the table's order; an entry whose bone or parent is missing is
/// logged and skipped. Bodies of one rag-doll never collide with one another (their joints say so).
std::vector<Engine::Ref<Engine::Rigidbody>>
BuildRagdollBodies(Engine::SceneObject& root, const std::vector<RagdollBone>& bones, int layer);

/// Dynamic bodies that collide when `active`, kinematic ones that touch nothing when not.
void SetBodiesActive(const std::vector<Engine::Ref<Engine::Rigidbody>>& bodies, bool active);
/// Every body gets the world velocity `velocity`, m/s.
void SetBodiesVelocity(const std::vector<Engine::Ref<Engine::Rigidbody>>& bodies, const glm::vec3& velocity);

} // namespace Client
