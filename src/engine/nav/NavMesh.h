#pragma once

#include "engine/nav/NavBakeSettings.h"

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace Engine {

class DetourWorld;
class NavAgent;
class NavBakeCache;
struct NavInput;
struct NavMeshData;
class Runtime;
class Scene;

/// The navigation of one scene (a scene feature): the navigation mesh baked from the scene's
/// NavGeometry, the crowd that moves its NavAgents, and queries on the mesh.
class NavMesh {
public:
    explicit NavMesh(Scene& scene);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// The navigation of a scene, made on first use (unbaked).
    static NavMesh& Of(Scene& scene);
    /// Moves the agents of the active and the persistent scene once per frame, after the update
    /// and before animation (add it before the animation module).
    static void Install(Runtime& runtime);

    /// Bakes the mesh from the active NavGeometry of the scene and logs the time it took; agents
    /// already enabled join the crowd. False (logged) when nothing walkable was baked. With a
    /// cache, geometry and settings baked before open the mesh kept there, and a new bake is kept.
    bool Bake(const NavBakeSettings& settings, NavBakeCache* cache = nullptr);
    bool IsBaked() const;
    const NavBakeSettings& Settings() const { return _settings; }
    int PolygonCount() const;
    double LastBakeMilliseconds() const { return _bakeMilliseconds; }

    /// The nearest point of the mesh to `position` no farther than `maxDistance`; false when
    /// there is none (or the input is not finite).
    bool SamplePosition(const glm::vec3& position, float maxDistance, glm::vec3& nearest) const;

    /// Distance from `position`, a point of the mesh, to the nearest edge of the mesh (a wall, an
    /// obstacle, the end of the ground), at most `maxDistance`; 0 when `position` is off the mesh.
    /// The crowd keeps each agent its radius away from the edges.
    float DistanceToEdge(const glm::vec3& position, float maxDistance) const;

    /// Moves every agent by `deltaTime` seconds and places its object.
    void Update(float deltaTime);
    /// Agents that are enabled in this scene (on the mesh or not).
    int AgentCount() const { return static_cast<int>(_agents.size()); }

private:
    friend class NavAgent;
    friend struct NavAgentAccess;
    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);
    void Join(NavAgent& agent);
    static const NavMeshData* Cached(const NavInput& input, const NavBakeSettings& settings,
                                     const NavBakeCache* cache);
    static void Keep(NavInput input, const NavBakeSettings& settings, NavMeshData data, NavBakeCache& cache);

    Scene& _scene;
    NavBakeSettings _settings;
    std::unique_ptr<DetourWorld> _detour;
    std::vector<NavAgent*> _agents;
    double _bakeMilliseconds = 0;
};

} // namespace Engine
