#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace Engine {

/// Triangles in an object's local space: three indices into `vertices` per triangle.
struct TriangleMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices; ///< [Limit: a multiple of 3, each < vertices.size()]

    std::size_t TriangleCount() const { return indices.size() / 3; }
    /// True when the indices form whole triangles and stay inside `vertices`.
    bool IsValid() const;
};

} // namespace Engine
