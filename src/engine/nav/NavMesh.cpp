/*
 * Gathers a scene's marked colliders into triangles, bakes or reopens a navigation mesh from them,
 * and moves the registered agents over it. Bake fills a fresh DetourWorld, through the cache when
 * one is given, and then puts the agents into its crowd. Agents may register before or after a
 * bake, since Join does nothing without a crowd and Bake joins everyone again. Each frame, Update
 * passes outside moves to the crowd, steps it and lets the agents place their objects.
 */
#include "engine/nav/NavMesh.h"

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/nav/DetourWorld.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGeometry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Engine {
namespace {

// Guards the entry points that take positions, so that NaN and infinity do not reach Detour.
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// Box corners in the collider's local space (boxes, and the bounds of spheres and capsules).
void BoxCorners(const Collider& c, glm::vec3 (&corners)[8]) {
    glm::vec3 half = c.Size() * 0.5f;
    if (c.GetShape() == Collider::Shape::Sphere)
        half = glm::vec3(c.Radius());
    else if (c.GetShape() == Collider::Shape::Capsule) {
        half = glm::vec3(c.Radius());
        // A capsule of radius 0.5 and height 2 along axis 1 gets half sizes (0.5, 1, 0.5). One
        // shorter than its diameter is bounded like a sphere.
        half[c.Axis()] = std::max(c.Radius(), c.Height() * 0.5f);
    }
    // Bits 0, 1 and 2 of the index choose the x, y and z side: corner 5 is +x, -y, +z. The face
    // table in AddCollider relies on this numbering.
    for (int i = 0; i < 8; ++i)
        corners[i] = c.Center() + half * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
}

// Appends one collider to the bake input in world space. Its indices start at 0, so `base` shifts
// them past the vertices already there: a second box starts at 8. Mesh triangles keep their own
// winding, while box faces are wound here.
void AddCollider(const Collider& c, bool walkable, NavInput& input) {
    const glm::mat4 toWorld = c.Object().LocalToWorld();
    const int base = static_cast<int>(input.vertices.size() / 3);
    auto addVertex = [&](const glm::vec3& local) {
        const glm::vec3 w = glm::vec3(toWorld * glm::vec4(local, 1));
        input.vertices.insert(input.vertices.end(), {w.x, w.y, w.z});
    };
    auto addTriangle = [&](int i0, int i1, int i2) {
        input.triangles.insert(input.triangles.end(), {base + i0, base + i1, base + i2});
        input.walkable.push_back(walkable ? 1 : 0);
    };
    if (c.GetShape() == Collider::Shape::Mesh) {
        if (!c.Mesh() || !c.Mesh()->IsValid())
            return;
        for (const glm::vec3& v : c.Mesh()->vertices)
            addVertex(v);
        const auto& indices = c.Mesh()->indices;
        // Leftover indices that do not fill a triangle are ignored.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
            addTriangle(indices[i], indices[i + 1], indices[i + 2]);
        return;
    }
    glm::vec3 corners[8];
    BoxCorners(c, corners);
    for (const glm::vec3& corner : corners)
        addVertex(corner);
    // Each face wound so that its normal points out of the box: Recast reads the top as ground.
    static constexpr int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                        {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    // Corners 0 and 7 are diagonally opposite, so their midpoint is the centre of the box, even
    // when rotated.
    const glm::vec3 middle = (corners[0] + corners[7]) * 0.5f;
    for (const auto& f : faces) {
        const glm::vec3 outward = (corners[f[0]] + corners[f[2]]) * 0.5f - middle;
        for (int t = 0; t < 2; ++t) {
            int i0 = f[0], i1 = f[1 + t], i2 = f[2 + t];
            // The test uses world corners, so it also holds under a mirroring transform. For an
            // unrotated box, the top face's first triangle 2, 3, 7 has a normal pointing down and
            // becomes 2, 7, 3.
            if (glm::dot(glm::cross(corners[i1] - corners[i0], corners[i2] - corners[i0]), outward) < 0)
                std::swap(i1, i2);
            addTriangle(i0, i1, i2);
        }
    }
}

} // namespace

NavMesh::NavMesh(Scene& scene) : _scene(scene), _detour(std::make_unique<DetourWorld>()) {}

// Agents still registered are detached, so they keep no pointer to a destroyed mesh. The crowd
// goes with the DetourWorld.
NavMesh::~NavMesh() {
    for (NavAgent* agent : _agents) {
        agent->_mesh = nullptr;
        agent->_crowdIndex = -1;
    }
}

NavMesh& NavMesh::Of(Scene& scene) {
    return scene.Shared().FindOrAdd<NavMesh>(scene);
}

// The stage keeps a reference to the runtime and looks the scenes up each frame, so a change of
// active scene is followed. Find is used so that a scene without navigation is not given any.
void NavMesh::Install(Runtime& runtime) {
    runtime.AddStage(FrameStage::Crowd, [&runtime](float deltaTime) {
        SceneManager& scenes = runtime.Scenes();
        if (auto* mesh = scenes.Persistent().Shared().Find<NavMesh>())
            mesh->Update(deltaTime);
        if (auto* mesh = scenes.Active().Shared().Find<NavMesh>())
            mesh->Update(deltaTime);
    });
}

// Open makes the crowd last and Bake swaps a failed world for an empty one, so a crowd implies a
// complete mesh and query.
bool NavMesh::IsBaked() const {
    return _detour->crowd != nullptr;
}

int NavMesh::PolygonCount() const {
    return _detour->polygons;
}

// Matches exactly: a moved vertex, another triangle order or any changed setting, even maxAgents,
// is a miss. The pointer refers into the cache and holds until Keep drops that entry; Bake calls
// Keep only after a miss.
const NavMeshData* NavMesh::Cached(const NavInput& input, const NavBakeSettings& settings,
                                   const NavBakeCache* cache) {
    if (!cache)
        return nullptr;
    for (const auto& entry : cache->_entries)
        if (entry->settings == settings && entry->input == input)
            return &entry->data;
    return nullptr;
}

void NavMesh::Keep(NavInput input, const NavBakeSettings& settings, NavMeshData data, NavBakeCache& cache) {
    // Drops the entry added first, however often it was found: with a capacity of 8, the ninth
    // bake pushes out the first.
    if (cache._entries.size() >= NavBakeCache::capacity)
        cache._entries.erase(cache._entries.begin());
    cache._entries.push_back(std::make_unique<NavBakeCache::Entry>(
        NavBakeCache::Entry{std::move(input), settings, std::move(data)}));
}

// Replaces the current mesh even when the new bake fails; the scene is then left without one,
// agents stay out of the crowd and the result is false.
bool NavMesh::Bake(const NavBakeSettings& settings, NavBakeCache* cache) {
    const auto started = std::chrono::steady_clock::now();
    // Join skips agents that hold an index, so stale ones would keep them out of the new crowd.
    for (NavAgent* agent : _agents)
        agent->_crowdIndex = -1; // the old crowd goes with the old mesh
    _settings = settings;
    NavInput input;
    bool anyWalkable = false;
    _scene.ForEachObject([&](SceneObject& object) {
        auto* geometry = object.GetBehaviour<NavGeometry>();
        if (!geometry || !geometry->IsActiveAndEnabled())
            return;
        const bool walkable = geometry->GetKind() == NavGeometry::Kind::Walkable;
        // An object may carry several colliders, and each active one that is not a trigger counts.
        for (const auto& b : object.Behaviours())
            if (auto* c = dynamic_cast<Collider*>(b.get()); c && c->IsActiveAndEnabled() && !c->IsTrigger()) {
                AddCollider(*c, walkable, input);
                anyWalkable = anyWalkable || walkable;
            }
    });
    _detour = std::make_unique<DetourWorld>();
    const NavMeshData* cached = Cached(input, settings, cache);
    // This error stands when neither branch below runs: nothing cached and no walkable collider.
    Status built = Error{"", "the scene", "walkable geometry marked with a collider", "none"};
    if (cached) {
        built = _detour->Open(*cached, settings);
    } else if (anyWalkable) {
        Result<NavMeshData> baked = DetourWorld::Bake(input, settings);
        built = baked ? _detour->Open(*baked, settings) : Status(baked.Err());
        // Open has copied the bytes by now, so the result can be moved into the cache. Only bakes
        // that opened are kept.
        if (built && cache)
            Keep(input, settings, std::move(baked).Value(), *cache);
    }
    if (!built) {
        _detour = std::make_unique<DetourWorld>();
        Log::Error("Navigation: the navigation mesh of \"{}\" was not baked: {}", _scene.Name(),
                   built.Err().Text());
        return false;
    }
    _bakeMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    Log::Info("Navigation: the navigation mesh of \"{}\" {} in {:.1f} ms: {} polygons from {} triangles",
              _scene.Name(), cached ? "opened from an earlier bake" : "baked", _bakeMilliseconds,
              _detour->polygons, input.triangles.size() / 3);
    for (NavAgent* agent : _agents)
        Join(*agent);
    return true;
}

// Detour searches a box, whose corners lie farther away than maxDistance: with 1 m, a point 0.9 m
// off along both x and z is in the box but 1.27 m away, and is refused. `nearest` is written only
// on success.
bool NavMesh::SamplePosition(const glm::vec3& position, float maxDistance, glm::vec3& nearest) const {
    if (!Finite(position) || !std::isfinite(maxDistance) || maxDistance < 0 || !_detour->query)
        return false;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    float found[3];
    if (!_detour->Nearest(&position.x, extents, found))
        return false;
    const glm::vec3 point(found[0], found[1], found[2]);
    if (glm::distance(point, position) > maxDistance)
        return false;
    nearest = point;
    return true;
}

// Returns 0 when the position is off the mesh or the search fails, and at most maxDistance when no
// edge is that near.
float NavMesh::DistanceToEdge(const glm::vec3& position, float maxDistance) const {
    if (!Finite(position) || !std::isfinite(maxDistance) || maxDistance <= 0 || !_detour->query)
        return 0;
    // A tight box, 0.1 m sideways and 0.5 m up or down, so that a position beside the mesh is not
    // measured from a distant polygon.
    const float extents[3] = {0.1f, 0.5f, 0.1f};
    float onMesh[3];
    const dtPolyRef ref = _detour->Nearest(&position.x, extents, onMesh);
    if (!ref)
        return 0;
    float distance = 0, hit[3], normal[3];
    if (dtStatusFailed(_detour->query->findDistanceToWall(ref, onMesh, maxDistance, &_detour->filter,
                                                          &distance, hit, normal)))
        return 0;
    return std::min(distance, maxDistance);
}

void NavMesh::Register(NavAgent& agent) {
    agent._mesh = this;
    agent._slot = _agents.size();
    _agents.push_back(&agent);
    Join(agent);
}

// The agent must be registered here, as its slot is used unchecked. The last agent moves into the
// freed slot, so removal needs no search but changes the order: removing A from A, B, C leaves C,
// B. Removing the last agent just overwrites its slot with itself.
void NavMesh::Unregister(NavAgent& agent) {
    if (agent._crowdIndex >= 0 && _detour->crowd)
        _detour->crowd->removeAgent(agent._crowdIndex);
    agent._crowdIndex = -1;
    NavAgent* last = _agents.back();
    _agents[agent._slot] = last;
    last->_slot = agent._slot;
    _agents.pop_back();
    agent._mesh = nullptr;
}

// Puts the agent into the crowd if there is one and it is not in it yet; otherwise it does
// nothing, so repeated calls are harmless.
void NavMesh::Join(NavAgent& agent) {
    dtCrowd* crowd = _detour->crowd.get();
    if (!crowd || agent._crowdIndex >= 0)
        return;
    const glm::vec3 position = agent.Object().Position();
    if (!Finite(position)) {
        Log::Warning(
            "Navigation: the agent \"{}\" stands at a position that is not finite; it stays out of the "
            "crowd",
            agent.Object().Name());
        return;
    }
    const dtCrowdAgentParams params = AgentParams(agent, _settings);
    agent._crowdIndex = crowd->addAgent(&position.x, &params);
    // Recorded so that the next Update does not take the starting position for an outside move.
    agent._placed = position;
    if (agent._crowdIndex < 0) {
        Log::Warning("Navigation: the crowd of \"{}\" is full ({} agents); \"{}\" does not walk",
                     _scene.Name(), _settings.maxAgents, agent.Object().Name());
        return;
    }
    // The path is remembered outside the crowd, so an agent that had not arrived sets off again
    // after a new bake. This comes last because the agent needs its place in the crowd first.
    if (agent._hasPath && !agent._arrived)
        agent.SetDestination(agent._destination, agent._pathStoppingDistance);
}

void NavMesh::Update(float deltaTime) {
    dtCrowd* crowd = _detour->crowd.get();
    // Written as a negation so that a NaN time step is refused along with zero and negative ones.
    if (!crowd || !(deltaTime > 0) || _agents.empty()) // the crowd's update walks all its slots
        return;
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        NavAgent& agent = *_agents[i];
        const glm::vec3 position = agent.Object().Position();
        // Compares with what the crowd last wrote, allowing 1 mm. Warping before the step keeps
        // the crowd from pulling a teleported object back to its old place.
        if (agent._crowdIndex >= 0 && glm::distance(position, agent._placed) > 1e-3f)
            agent.Warp(position); // something else moved the object
    }
    crowd->update(deltaTime, nullptr);
    // Follows only after the whole crowd has moved, so the objects are placed from the finished
    // step.
    for (NavAgent* agent : _agents)
        agent->Follow(deltaTime);
}

} // namespace Engine
