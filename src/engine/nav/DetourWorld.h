#pragma once

// The Detour side of NavMesh. Private to engine/nav: no public header includes it.

#include "engine/core/Result.h"
#include "engine/nav/NavBakeCache.h"
#include "engine/nav/NavBakeSettings.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

/// Triangles in world space for the bake: three vertex indices and one area per triangle.
struct NavInput {
    std::vector<float> vertices; ///< x, y, z per vertex.
    std::vector<int> triangles;
    std::vector<unsigned char> walkable; ///< Per triangle: 1 walkable ground, 0 obstacle.

    bool operator==(const NavInput&) const = default;
};

/// A baked navigation mesh, as Detour stores one tile.
struct NavMeshData {
    std::vector<unsigned char> bytes;
    int polygons = 0;
};

struct NavBakeCache::Entry {
    NavInput input;
    NavBakeSettings settings;
    NavMeshData data;
};

struct DetourDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

class DetourWorld {
public:
    /// Bakes `input` into mesh data; an error naming the step when Recast or Detour fails.
    static Result<NavMeshData> Bake(const NavInput& input, const NavBakeSettings& settings);
    /// Opens baked data: the mesh, its query and a crowd as `settings` say.
    Status Open(const NavMeshData& data, const NavBakeSettings& settings);

    /// The polygon nearest `position` within a box of half size `extents`, and the point on it.
    dtPolyRef Nearest(const float* position, const float* extents, float* nearest) const;

    std::unique_ptr<dtNavMesh, DetourDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query;
    std::unique_ptr<dtCrowd, DetourDeleter> crowd;
    dtQueryFilter filter;
    int polygons = 0;
};

class NavAgent;
/// The crowd parameters of an agent.
dtCrowdAgentParams AgentParams(const NavAgent& agent, const NavBakeSettings& settings);

} // namespace Engine
