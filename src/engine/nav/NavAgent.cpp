/*
 * Links a scene object to its agent in the Detour crowd. Setters and path requests go into the
 * crowd, while Follow copies the simulated position back to the object, turns it and decides when
 * it has arrived. Access goes through NavAgentAccess, which yields null while there is no mesh,
 * crowd or active agent, so queries fall back to neutral results. `_hasPath` means a destination
 * was accepted and stays set after arrival; `_arrived` means the stop was already requested.
 */
#include "engine/nav/NavAgent.h"

#include "engine/core/Log.h"
#include "engine/nav/DetourWorld.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace Engine {
namespace {

// The least distance that counts as arrival; with a stopping distance of 0 the agent would
// otherwise have to hit the point exactly.
constexpr float arrivalDistance = 0.05f;
const float destinationExtents[3] = {4, 4, 4}; ///< How far from the mesh a destination may lie.

glm::vec3 Vec(const float* v) {
    return {v[0], v[1], v[2]};
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Settable(const NavAgent& agent, float value, const char* what) {
    if (std::isfinite(value) && value >= 0)
        return true;
    Log::Warning("NavAgent on \"{}\": {} {} is not a finite number >= 0; it stays as it was",
                 agent.Object().Name(), what, value);
    return false;
}

} // namespace

/// The crowd side of an agent, for this file only.
struct NavAgentAccess {
    static DetourWorld* World(const NavAgent& a) { return a._mesh ? a._mesh->_detour.get() : nullptr; }
    // A crowd slot exists even when no agent occupies it, so `active` is checked too. The pointer
    // belongs to the crowd and must not be kept.
    static const dtCrowdAgent* Crowd(const NavAgent& a) {
        DetourWorld* world = World(a);
        if (!world || !world->crowd || a._crowdIndex < 0)
            return nullptr;
        const dtCrowdAgent* agent = world->crowd->getAgent(a._crowdIndex);
        return agent && agent->active ? agent : nullptr;
    }
};

dtCrowdAgentParams AgentParams(const NavAgent& agent, const NavBakeSettings& settings) {
    dtCrowdAgentParams p{};
    // The crowd is initialised for maxAgentRadius, so a larger radius is cut here only; Radius()
    // still reports the value that was set.
    p.radius = std::min(agent.Radius(), settings.maxAgentRadius);
    p.height = agent.Height();
    p.maxAcceleration = agent.Acceleration();
    p.maxSpeed = agent.Speed();
    // Both ranges scale with the radius but keep a floor: 0.4 gives 4.8 and 12, while 0 gives 0.5
    // and 1.
    p.collisionQueryRange = std::max(p.radius * 12, 0.5f);
    p.pathOptimizationRange = std::max(p.radius * 30, 1.f);
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

void NavAgent::SetRadius(float radius) {
    if (!Settable(*this, radius, "radius"))
        return;
    _radius = radius;
    Changed();
}
void NavAgent::SetHeight(float height) {
    // Settable accepts 0, so a zero height is refused separately, without a warning.
    if (!Settable(*this, height, "height") || height == 0)
        return;
    _height = height;
    Changed();
}
void NavAgent::SetSpeed(float speed) {
    if (!Settable(*this, speed, "speed"))
        return;
    _speed = speed;
    Changed();
}
void NavAgent::SetAcceleration(float acceleration) {
    if (!Settable(*this, acceleration, "acceleration"))
        return;
    _acceleration = acceleration;
    Changed();
}
void NavAgent::SetAngularSpeed(float degreesPerSecond) {
    if (Settable(*this, degreesPerSecond, "angular speed"))
        _angularSpeed = degreesPerSecond;
}
// Applies from the next SetDestination without a distance of its own; a path under way keeps
// `_pathStoppingDistance`.
void NavAgent::SetStoppingDistance(float distance) {
    if (Settable(*this, distance, "stopping distance"))
        _stoppingDistance = distance;
}

void NavAgent::Changed() {
    DetourWorld* world = NavAgentAccess::World(*this);
    if (world && world->crowd && _crowdIndex >= 0) {
        const dtCrowdAgentParams params = AgentParams(*this, _mesh->Settings());
        world->crowd->updateAgentParameters(_crowdIndex, &params);
    }
}

bool NavAgent::SetDestination(const glm::vec3& destination) {
    return SetDestination(destination, _stoppingDistance);
}

// Path fields change only after the crowd accepts the request, so a refused call leaves the
// previous path and its stopping distance in place.
bool NavAgent::SetDestination(const glm::vec3& destination, float stoppingDistance) {
    if (!Settable(*this, stoppingDistance, "stopping distance"))
        return false;
    if (!Finite(destination)) {
        Log::Warning(
            "NavAgent on \"{}\": the destination ({}, {}, {}) is not finite; the path stays as it was",
            Object().Name(), destination.x, destination.y, destination.z);
        return false;
    }
    // Passing this check also proves that the world and its crowd exist, which the lines below
    // rely on.
    if (!IsOnNavMesh())
        return false;
    DetourWorld& world = *NavAgentAccess::World(*this);
    float nearest[3];
    const dtPolyRef ref = world.Nearest(&destination.x, destinationExtents, nearest);
    if (!ref || !world.crowd->requestMoveTarget(_crowdIndex, ref, nearest))
        return false;
    _destination = Vec(nearest);
    _pathStoppingDistance = stoppingDistance;
    _hasPath = true;
    _arrived = false;
    return true;
}

void NavAgent::ResetPath() {
    if (DetourWorld* world = NavAgentAccess::World(*this); world && world->crowd && _crowdIndex >= 0)
        world->crowd->resetMoveTarget(_crowdIndex);
    _hasPath = false;
    _arrived = false;
}

bool NavAgent::PathPending() const {
    const dtCrowdAgent* a = NavAgentAccess::Crowd(*this);
    return _hasPath && a &&
           (a->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
            a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
            a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

// Adds up the legs through the crowd's upcoming corners. From (0,0,0) via (3,0,0) to (3,0,4) gives
// 3 + 4 = 7; if that last corner is not the path's end and the target is (3,0,10), another 6 makes
// 13.
float NavAgent::RemainingDistance() const {
    const dtCrowdAgent* a = NavAgentAccess::Crowd(*this);
    if (!_hasPath || !a)
        return 0;
    const glm::vec3 position = Vec(a->npos);
    // Without a valid, finished path there are no corners to follow, so the straight line to the
    // snapped destination stands in. It can be shorter than the real way.
    if (_arrived || PathPending() || a->targetState != DT_CROWDAGENT_TARGET_VALID || a->ncorners == 0)
        return glm::distance(position, _destination);
    float distance = 0;
    glm::vec3 from = position;
    for (int i = 0; i < a->ncorners; ++i) {
        const glm::vec3 corner = Vec(&a->cornerVerts[i * 3]);
        distance += glm::distance(from, corner);
        from = corner;
    }
    // The crowd keeps only the next few corners; the rest of the way is counted straight.
    if (!(a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END))
        distance += glm::distance(from, Vec(a->corridor.getTarget()));
    return distance;
}

glm::vec3 NavAgent::Velocity() const {
    const dtCrowdAgent* a = NavAgentAccess::Crowd(*this);
    return a ? Vec(a->vel) : glm::vec3(0);
}

bool NavAgent::IsOnNavMesh() const {
    const dtCrowdAgent* a = NavAgentAccess::Crowd(*this);
    return a && a->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavAgent::Warp(const glm::vec3& position) {
    DetourWorld* world = NavAgentAccess::World(*this);
    if (!Finite(position)) {
        Log::Warning("NavAgent on \"{}\": cannot warp to ({}, {}, {}), which is not finite", Object().Name(),
                     position.x, position.y, position.z);
        return false;
    }
    if (!world || !world->crowd)
        return false;
    float nearest[3];
    // Searching before the agent is removed means a failed warp leaves it where it was.
    if (!world->Nearest(&position.x, world->crowd->getQueryHalfExtents(), nearest))
        return false;
    if (_crowdIndex >= 0)
        world->crowd->removeAgent(_crowdIndex);
    // Cleared before Join so that the return value tells whether the agent got a new place in the
    // crowd.
    _crowdIndex = -1;
    Object().SetPosition(Vec(nearest));
    _mesh->Join(*this);
    return _crowdIndex >= 0;
}

void NavAgent::Follow(float deltaTime) {
    const dtCrowdAgent* a = NavAgentAccess::Crowd(*this);
    if (!a || a->state != DT_CROWDAGENT_STATE_WALKING)
        return;
    SceneObject& object = Object();
    object.SetPosition(Vec(a->npos));
    _placed = object.Position();

    const glm::vec3 flat(a->vel[0], 0, a->vel[2]);
    // The limit applies to squared speed, so below 0.01 m/s the object keeps its heading instead
    // of turning with jitter.
    if (updateRotation && glm::dot(flat, flat) > 1e-4f && _angularSpeed > 0) {
        const glm::quat target = glm::angleAxis(std::atan2(flat.x, flat.z), glm::vec3(0, 1, 0));
        const glm::quat current = object.Rotation();
        // A quaternion and its negation are the same rotation, so abs picks the shorter turn; min
        // keeps rounding above 1 from making acos return NaN.
        const float angle = 2 * std::acos(std::min(1.f, std::abs(glm::dot(current, target))));
        const float step = glm::radians(_angularSpeed) * deltaTime;
        // At 360 degrees/s and 1/60 s the step is 6 degrees, so a 90 degree turn advances by 6/90
        // of the way. Snapping when within one step also avoids dividing by a zero angle.
        object.SetRotation(angle <= step ? target : glm::slerp(current, target, step / angle));
    }

    // Braking starts early enough to come to rest at the stopping distance.
    const float speed = glm::length(Vec(a->vel));
    // Distance covered while slowing is v²/(2a): 3.5 m/s at 8 m/s² needs about 0.77 m, so a
    // stopping distance of 1 triggers at about 1.77 m.
    const float braking =
        _pathStoppingDistance > 0 && _acceleration > 0 ? speed * speed / (2 * _acceleration) : 0;
    if (_hasPath && !_arrived && a->targetState == DT_CROWDAGENT_TARGET_VALID &&
        RemainingDistance() <= std::max(_pathStoppingDistance + braking, arrivalDistance)) {
        _arrived = true;
        const float stop[3] = {0, 0, 0};
        // The zero velocity request replaces the move target, so the target state is no longer
        // VALID. `_arrived` keeps the stop from being sent again until a new destination clears
        // it.
        NavAgentAccess::World(*this)->crowd->requestMoveVelocity(_crowdIndex, stop);
    }
}

void NavAgent::OnEnable() {
    NavMesh::Of(Object().GetScene()).Register(*this);
}

// `_mesh` can be null here, but the path flags are cleared either way, so no old path is reported
// afterwards.
void NavAgent::OnDisable() {
    if (_mesh)
        _mesh->Unregister(*this);
    _hasPath = false;
    _arrived = false;
}

} // namespace Engine
