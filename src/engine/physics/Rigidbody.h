#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

namespace Engine {

class PhysicsWorld;
struct PhysicsProxy;

/// Makes its object a physics body carrying the colliders on that object. A dynamic body moves
/// its object; a kinematic one follows its object and pushes dynamic bodies.
class Rigidbody : public Behaviour {
public:
    ~Rigidbody() override;

    float Mass() const { return _mass; } ///< Kilograms. [Limit: > 0]
    void SetMass(float mass);
    float Drag() const { return _drag; } ///< Linear damping per second. [Limit: 0 to 1]
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; } ///< Angular damping per second. [Limit: 0 to 1]
    void SetAngularDrag(float drag);

    /// Kinematic: moved by its object, not by forces.
    bool IsKinematic() const { return _kinematic; }
    void SetKinematic(bool kinematic);
    /// False: the body neither collides, nor triggers, nor is met by queries.
    bool DetectCollisions() const { return _detectCollisions; }
    void SetDetectCollisions(bool detect);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);

    /// World velocity, m/s. Non-finite values are refused with a warning.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    /// World angular velocity, radians/s. Non-finite values are refused with a warning.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);

    /// Resting bodies fall asleep and cost almost nothing until something wakes them.
    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed();

    PhysicsWorld* _world = nullptr; ///< The world this is registered with.

    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _kinematic = false;
    bool _detectCollisions = true;
    bool _useGravity = true;
    glm::vec3 _velocity{0};         ///< Kept while the body is out of the world.
    glm::vec3 _angularVelocity{0};  ///< Kept while the body is out of the world.
    PhysicsProxy* _proxy = nullptr; ///< Set by the world while the body is in it.
};

} // namespace Engine
