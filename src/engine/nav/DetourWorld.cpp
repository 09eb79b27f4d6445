/*
 * Turns world-space triangles into a navigation mesh and opens it for path queries and crowd
 * movement. Bake is static and runs Recast from voxels to polygons, then has Detour pack them into
 * a single tile of bytes. Open copies such bytes into a mesh and builds the query and the crowd on
 * top of it, so the same bytes can be opened again. Every step reports failure as an Error naming
 * what could not be made.
 */
#include "engine/nav/DetourWorld.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Engine {
namespace {

// One overload per Recast type lets a single alias own them all, so each early return in Bake
// releases what was built so far with Recast's matching free function.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Polygons without this flag are rejected by the query filter that Open sets up.
constexpr unsigned short walkFlag = 1;

// Recast counts height, climb and radius in cells, so metres are divided by the cell size. Height
// and radius round up and climb rounds down, so that rounding never grants more than was asked
// for: a radius of 0.4 m with 0.25 m cells is 1.6, hence 2 cells or 0.5 m.
rcConfig ConfigFor(const NavInput& input, const NavBakeSettings& s) {
    rcConfig c{};
    c.cs = s.cellSize;
    c.ch = s.cellHeight;
    c.walkableSlopeAngle = s.maxSlope;
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(s.stepHeight / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
    c.maxEdgeLen = static_cast<int>(12 / c.cs);
    c.maxSimplificationError = 1.3f;
    // Region areas are in cells: with 0.25 m cells, 64 cells cover 4 square metres and 400 cover
    // 25.
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    // Six is also the most vertices Detour accepts in a polygon.
    c.maxVertsPerPoly = 6;
    c.detailSampleDist = 6 * c.cs;
    c.detailSampleMaxError = c.ch;
    const int vertexCount = static_cast<int>(input.vertices.size() / 3);
    rcCalcBounds(input.vertices.data(), vertexCount, c.bmin, c.bmax);
    rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
    return c;
}

} // namespace

Result<NavMeshData> DetourWorld::Bake(const NavInput& input, const NavBakeSettings& settings) {
    // Logging and timing are off, so a failed step shows only through its return value.
    rcContext context(false);
    rcConfig config = ConfigFor(input, settings);
    const int vertexCount = static_cast<int>(input.vertices.size() / 3);
    const int triangleCount = static_cast<int>(input.triangles.size() / 3);

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                       config.bmax, config.cs, config.ch)) {
        return Error{"", "the height field",
                     fmt::format("{} by {} cells that can be allocated", config.width, config.height), ""};
    }
    // Walkable ground keeps the slope test; obstacles are solid but never walkable, tops included.
    std::vector<unsigned char> areas(triangleCount, RC_NULL_AREA);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, input.vertices.data(), vertexCount,
                            input.triangles.data(), triangleCount, areas.data());
    // This must follow the slope test, which also marks flat obstacle tops. Obstacle triangles are
    // still rasterised, so they take up space in the height field.
    for (int i = 0; i < triangleCount; ++i)
        if (!input.walkable[i])
            areas[i] = RC_NULL_AREA;
    if (!rcRasterizeTriangles(&context, input.vertices.data(), vertexCount, input.triangles.data(),
                              areas.data(), triangleCount, *solid, config.walkableClimb)) {
        return Error{"", "the triangles", "triangles that can be rasterised", ""};
    }
    // The filters change the areas of the solid spans, so they run before the compact height field
    // is built from the spans that are still walkable.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    // The order matters: erosion pulls walkable cells back from walls so an agent can be treated
    // as a point, and regions grow from the distance field of what remains. The chain stops at the
    // first failure. The border size is 0 because there is only one tile.
    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact) ||
        !rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
        !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) {
        return Error{"", "the walkable regions", "regions that can be built", ""};
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
        return Error{"", "the region outlines", "outlines that can be built", ""};
    }
    // The detail mesh samples its heights from the compact field, which therefore has to live
    // until here.
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!polys || !detail || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys) ||
        !rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist,
                               config.detailSampleMaxError, *detail)) {
        return Error{"", "the polygons", "polygons that can be built", ""};
    }
    // Recast can succeed with nothing left, for example on ground narrower than the eroded margin.
    // Detour refuses zero polygons too, but the error below would then speak of vertices.
    if (polys->npolys == 0)
        return Error{"", "the walkable surface",
                     "ground left after keeping the agent radius from walls and obstacles", "none"};
    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? walkFlag : 0;

    // The parameters only point into the polygon and detail meshes, which must stay alive until
    // the data is created. Agent sizes are in metres here, not in cells.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.stepHeight;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        return Error{"", "the navigation mesh data", "at most 65535 vertices for one tile",
                     fmt::format("{} vertices", polys->nverts)};
    }
    // Detour allocated the bytes, so they are copied into the vector and then released with
    // Detour's own dtFree.
    NavMeshData baked{{data, data + size}, polys->npolys};
    dtFree(data);
    return baked;
}

// Expects a fresh DetourWorld: the query and the crowd keep pointers to the mesh, so replacing the
// mesh under existing ones would leave them dangling. After a failure the object may be half built
// and should be dropped.
Status DetourWorld::Open(const NavMeshData& data, const NavBakeSettings& settings) {
    // The mesh keeps and frees its own copy: the cached data stays for the next load.
    const int size = static_cast<int>(data.bytes.size());
    // Allocated with dtAlloc because DT_TILE_FREE_DATA makes the mesh release it with dtFree.
    auto* copy = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!copy)
        return Error{"", "the navigation mesh", fmt::format("{} bytes that can be allocated", size), ""};
    std::copy(data.bytes.begin(), data.bytes.end(), copy);
    mesh.reset(dtAllocNavMesh());
    // The mesh owns the copy only once init succeeds; until then it has to be freed here.
    if (!mesh || dtStatusFailed(mesh->init(copy, size, DT_TILE_FREE_DATA))) {
        dtFree(copy);
        return Error{"", "the navigation mesh", "a mesh that can be initialised", ""};
    }
    query.reset(dtAllocNavMeshQuery());
    crowd.reset(dtAllocCrowd());
    // The query may use up to 2048 search nodes, which bounds the work and memory of one search.
    if (!query || dtStatusFailed(query->init(mesh.get(), 2048)) || !crowd ||
        !crowd->init(settings.maxAgents, settings.maxAgentRadius, mesh.get())) {
        return Error{"", "the mesh query and the crowd", "a query and a crowd that can be made", ""};
    }
    // One moderate avoidance set-up for every agent: good enough steering at a fraction of the cost.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    // Five directions on two rings, refined twice, make about 20 candidate velocities per agent
    // and step.
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    filter.setIncludeFlags(walkFlag);
    // Set last, so the count stays 0 when opening fails.
    polygons = data.polygons;
    return {};
}

// Detour can succeed without finding a polygon in the box, and ref then stays 0. Test the result
// before reading `nearest`, which may not have been written.
dtPolyRef DetourWorld::Nearest(const float* position, const float* extents, float* nearest) const {
    dtPolyRef ref = 0;
    if (!query || dtStatusFailed(query->findNearestPoly(position, extents, &filter, &ref, nearest)))
        return 0;
    return ref;
}

} // namespace Engine
