#pragma once

#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsTypes.h"

#include <glm/vec3.hpp>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Engine {

class BulletWorld;
struct PhysicsProxy;
class Collider;
class Joint;
class Rigidbody;
class Runtime;
class Scene;
class SceneObject;

/// The physics of one scene (a scene feature): its colliders, bodies and joints, the queries
/// against them, and the fixed step that moves them and reports collisions and triggers.
/// Positions, directions and velocities that are not finite are refused with a warning.
class PhysicsWorld {
public:
    PhysicsWorld(Scene& scene, const PhysicsSettings& settings);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of a scene, made on first use with the settings given to Install.
    static PhysicsWorld& Of(Scene& scene);
    /// Keeps `settings` for every scene's world and steps the worlds of the active and the
    /// persistent scene in the runtime's fixed step.
    static void Install(Runtime& runtime, const PhysicsSettings& settings);

    Scene& GetScene() const { return _scene; }
    const PhysicsSettings& Settings() const { return _settings; }

    /// Gravity in m/s². [Limit: finite]
    glm::vec3 Gravity() const { return _settings.gravity; }
    void SetGravity(const glm::vec3& gravity);

    /// Moves everything by `deltaTime` seconds, then reports collisions and triggers.
    void Step(float deltaTime);

    /// The first collider on a layer of `mask` that the segment from `from` to `to` meets.
    bool LineCast(const glm::vec3& from, const glm::vec3& to, LayerMask mask, RaycastHit& hit,
                  QueryTriggers triggers = QueryTriggers::Collide) const;
    /// Writes the colliders on a layer of `mask` that touch the sphere into `results`, each once,
    /// at most results.size() of them; returns how many were written. Allocates nothing.
    int OverlapSphere(const glm::vec3& center, float radius, LayerMask mask, std::span<Collider*> results,
                      QueryTriggers triggers = QueryTriggers::Collide) const;

    /// Number of collision objects in the world (bodies, static colliders and triggers).
    int ObjectCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;

    /// Rebuilds the physics of one object from its enabled colliders and body (or hands it to
    /// the world of the scene it moved to).
    void Refresh(SceneObject& object);
    /// Applies a body's changed settings to its Bullet body in place (kinematic, collisions,
    /// gravity, mass, drag), keeping the shapes; rebuilds when the body has none yet.
    void Retune(Rigidbody& body);
    /// Places the object's collision objects again after its layer or its body changed.
    void Relayer(SceneObject& object);
    /// Sets the Bullet body of `proxy` up as `body` says: mass, drag, kinematic, gravity, velocity.
    void Configure(const Rigidbody& body, PhysicsProxy& proxy);
    void RefreshJoint(Joint& joint, bool enabled);
    void TeardownObject(SceneObject& object);
    void BuildObject(SceneObject& object);
    void ConnectJoints();
    void DisconnectJoints(const void* body);

    Scene& _scene;
    PhysicsSettings _settings;
    std::unique_ptr<BulletWorld> _bullet;
    /// Trigger stays carried from a torn-down object to its rebuilt triggers.
    std::vector<std::pair<Collider*, std::vector<Collider*>>> _pendingInside;
    std::vector<Collider*> _live; ///< BuildObject's list of an object's enabled colliders.
    /// Colliders a new trigger has room for: one that fills up to it allocates once, when made.
    static constexpr std::size_t kInsideReserved = 16;
};

} // namespace Engine
