#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

namespace Engine {

class NavMesh;

/// Walks its object over its scene's navigation mesh in the crowd, turning it along its motion.
/// Disabled, it stops and leaves the crowd.
class NavAgent : public Behaviour {
public:
    float Radius() const { return _radius; } ///< Metres. [Limit: >= 0, at most the crowd's maximum]
    void SetRadius(float radius);
    float Height() const { return _height; } ///< Metres. [Limit: > 0]
    void SetHeight(float height);
    float Speed() const { return _speed; } ///< Top speed, m/s. [Limit: >= 0]
    void SetSpeed(float speed);
    float Acceleration() const { return _acceleration; } ///< m/s². [Limit: >= 0]
    void SetAcceleration(float acceleration);
    float AngularSpeed() const { return _angularSpeed; } ///< Turning speed, degrees/s. [Limit: >= 0]
    void SetAngularSpeed(float degreesPerSecond);
    /// The agent stops this close to its destination, metres. [Limit: >= 0]
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance);

    /// Whether the agent turns its object along its motion; a fighter that faces its target by
    /// itself turns it off.
    bool updateRotation = true;

    /// Walks to the point of the mesh nearest `destination` and stops StoppingDistance() short of
    /// it; false when the agent is not on the mesh, there is no mesh point near the destination,
    /// or it is not finite.
    bool SetDestination(const glm::vec3& destination);
    /// As above, stopping `stoppingDistance` short of this destination only (a place to stand on,
    /// where the usual distance kept from a target would leave the agent short of it).
    bool SetDestination(const glm::vec3& destination, float stoppingDistance);
    /// Forgets the path; the agent slows to a stop where it is.
    void ResetPath();
    bool HasPath() const { return _hasPath; }
    /// The path is still being searched.
    bool PathPending() const;
    /// Distance along the path to its end, metres; 0 without a path.
    float RemainingDistance() const;
    glm::vec3 Velocity() const;
    /// True while the agent is in the crowd and stands on the mesh.
    bool IsOnNavMesh() const;
    /// Moves the agent (and its object) to the mesh point nearest `position`; false when there is none.
    bool Warp(const glm::vec3& position);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMesh;
    friend struct NavAgentAccess;
    void Changed();
    /// Places the object where the crowd moved the agent and turns it along its motion.
    void Follow(float deltaTime);

    float _radius = 0.4f;
    float _height = 1.8f;
    float _speed = 3.5f;
    float _acceleration = 8;
    float _angularSpeed = 360;
    float _stoppingDistance = 0;
    NavMesh* _mesh = nullptr; ///< The navigation this agent is registered with.
    int _crowdIndex = -1;     ///< In the crowd; -1 when out of it.
    std::size_t _slot = 0;    ///< In NavMesh::_agents.
    bool _hasPath = false;
    bool _arrived = false;
    glm::vec3 _destination{0};
    float _pathStoppingDistance = 0; ///< The stopping distance of the current path.
    glm::vec3 _placed{0};            ///< Object position the crowd last wrote.
};

} // namespace Engine
