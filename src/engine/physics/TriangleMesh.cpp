/*
 * Checks that indices form whole triangles within the vertices; an empty index list fails.
 */
#include "engine/physics/TriangleMesh.h"

#include <algorithm>

namespace Engine {

bool TriangleMesh::IsValid() const {
    return !indices.empty() && indices.size() % 3 == 0 &&
           std::all_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i < vertices.size(); });
}

} // namespace Engine
