/*
 * Checks generated meshes by geometry alone: winding and normals of closed convex shapes, overall
 * extents, terrain heights and the merging of two meshes. The shared helpers work on any indexed
 * triangle list, three indices to a face.
 */
#include "engine/render/Shapes.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace Engine {
namespace {

// The plain mean of the vertices. For a convex shape it lies inside, which is all the outward test
// needs. The mesh must have vertices, or this divides by zero.
glm::vec3 Centre(const MeshData& mesh) {
    glm::vec3 sum{0};
    for (const MeshVertex& v : mesh.vertices) {
        sum += v.position;
    }
    return sum / static_cast<float>(mesh.vertices.size());
}

// Every face of a convex shape must face away from its centre, or back-face culling eats it.
void ExpectFacesPointOutward(const MeshData& mesh, const char* name) {
    // A fatal failure returns from this helper only, so the calling test still goes on to its next
    // shape.
    ASSERT_FALSE(mesh.indices.empty()) << name;
    const glm::vec3 centre = Centre(mesh);
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        const glm::vec3 normal = glm::cross(b - a, c - a);
        // A triangle with almost no area has no dependable direction, so it is left out.
        if (glm::length(normal) < 1e-6f) {
            continue;
        }
        const glm::vec3 faceCentre = (a + b + c) / 3.0f;
        ASSERT_GT(glm::dot(normal, faceCentre - centre), 0) << name << " face " << i / 3;
        // The stored normal is checked apart from the winding, since one can be right while the
        // other is flipped.
        ASSERT_GT(glm::dot(mesh.vertices[mesh.indices[i]].normal, faceCentre - centre), 0) << name;
    }
}

TEST(ShapesTest, ConvexShapesWindOutward) {
    ExpectFacesPointOutward(Shapes::Box({1, 2, 3}), "box");
    ExpectFacesPointOutward(Shapes::Sphere(1, 0), "icosahedron");
    ExpectFacesPointOutward(Shapes::Sphere(2, 2), "sphere");
    ExpectFacesPointOutward(Shapes::Cylinder(0.5f, 2, 7), "cylinder");
    ExpectFacesPointOutward(Shapes::Cone(1, 2, 6), "cone");
    ExpectFacesPointOutward(Shapes::Capsule(0.3f, 2, 8), "capsule");
}

TEST(ShapesTest, ShapesSpanTheirSize) {
    auto extent = [](const MeshData& mesh) {
        // Starting far beyond any vertex makes the first one replace both bounds.
        glm::vec3 lo{1e9f}, hi{-1e9f};
        for (const MeshVertex& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        return hi - lo;
    };
    const glm::vec3 box = extent(Shapes::Box({1, 2, 3}));
    EXPECT_FLOAT_EQ(box.x, 1);
    EXPECT_FLOAT_EQ(box.z, 3);
    // The length includes the round ends: 2 in all, not 2 plus two radii. The faceted sphere below
    // may have no vertex exactly at its poles, hence its wide tolerance around 3.
    EXPECT_NEAR(extent(Shapes::Capsule(0.3f, 2)).y, 2, 1e-5f);
    EXPECT_NEAR(extent(Shapes::Sphere(1.5f, 1)).y, 3, 0.2f);
}

TEST(ShapesTest, TerrainFollowsItsHeightAndFacesUp) {
    const MeshData terrain =
        Shapes::Terrain({10, 10}, 4, [](float x, float z) { return 0.1f * x + 0.05f * z; });
    // Four cells along each side, two triangles per cell: 32.
    EXPECT_EQ(terrain.TriangleCount(), 4u * 4u * 2u);
    for (const MeshVertex& v : terrain.vertices) {
        EXPECT_NEAR(v.position.y, 0.1f * v.position.x + 0.05f * v.position.z, 1e-5f);
        // The slopes 0.1 and 0.05 give a unit normal with y of about 0.994.
        EXPECT_GT(v.normal.y, 0.9f);
    }
}

TEST(ShapesTest, AppendMovesVerticesAndKeepsIndicesLocal) {
    MeshData merged = Shapes::Box({1, 1, 1});
    const std::size_t before = merged.vertices.size();
    // The matrix is given by columns, so the last one moves the box by 5 along x; its first corner
    // goes from -0.5 to 4.5. Appended indices are shifted by the vertices already present, so that
    // they refer to the second box.
    merged.Append(Shapes::Box({1, 1, 1}), glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, 1, 0, 0),
                                                    glm::vec4(0, 0, 1, 0), glm::vec4(5, 0, 0, 1)));
    EXPECT_EQ(merged.vertices.size(), 2 * before);
    EXPECT_EQ(merged.indices.back(), 2 * before - 1);
    EXPECT_NEAR(merged.vertices[before].position.x, 4.5f, 1e-6f);
}

} // namespace
} // namespace Engine
