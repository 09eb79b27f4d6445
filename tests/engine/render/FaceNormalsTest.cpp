/*
 * Checks the conversion that gives every triangle a last corner of its own carrying the face
 * normal. The cases run from meshes with separate corners to welded and crowded ones, where
 * vertices must be copied. Each result is compared with its input triangle by triangle, so their
 * order has to be kept as well.
 */
#include "engine/render/FaceNormals.h"

#include "engine/render/Shapes.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace Engine {
namespace {

// Corners at one place may differ in their texture coordinates, which would keep them apart.
// Clearing these lets Weld join them, down to 8 for a box.
MeshData Welded(MeshData mesh) {
    for (MeshVertex& vertex : mesh.vertices) {
        vertex.uv = {0, 0};
    }
    mesh.Weld();
    return mesh;
}

/// The same three corners `count` times, in turned orders: more triangles than corners to end on.
MeshData TrianglesOnThreeCorners(int count) {
    MeshData mesh;
    mesh.vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 0, 1}}};
    for (int i = 0; i < count; ++i) {
        // Gives 0 1 2, then 1 2 0, then 2 0 1, and then repeats: each turn ends on a different
        // corner with the same winding.
        const auto turn = static_cast<std::uint32_t>(i % 3);
        mesh.indices.insert(mesh.indices.end(), {turn, (turn + 1) % 3, (turn + 2) % 3});
    }
    return mesh;
}

glm::vec3 Corner(const MeshData& mesh, std::size_t triangle, std::size_t k) {
    return mesh.vertices[mesh.indices[triangle * 3 + k]].position;
}

TEST(FaceNormalsTest, EveryTriangleEndsOnACornerOfItsOwnThatCarriesItsNormal) {
    const struct {
        std::string name;
        MeshData mesh;
        // Each triangle needs its own last corner, so a welded box must grow from 8 vertices to at
        // least 12, and five triangles on three corners to 5.
        std::size_t mostVertices; ///< Copies only where needed (0: not checked).
    } cases[] = {
        {"a box of separate faces (no copy)", Shapes::Box({1, 2, 3}), 36},
        {"a welded box (8 corners, 12 triangles)", Welded(Shapes::Box({1, 2, 3})), 12},
        {"a welded sphere (42 corners, 80 triangles)", Welded(Shapes::Sphere(1, 1)), 80},
        {"a welded capsule", Welded(Shapes::Capsule(0.3f, 2, 6)), 0},
        {"three triangles on three corners", TrianglesOnThreeCorners(3), 3},
        {"five triangles on three corners", TrianglesOnThreeCorners(5), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData out = WithFaceNormalsOnLastCorners(c.mesh);
        ASSERT_EQ(out.indices.size(), c.mesh.indices.size());
        EXPECT_GE(out.vertices.size(), c.mesh.vertices.size());
        if (c.mostVertices > 0) {
            EXPECT_LE(out.vertices.size(), c.mostVertices);
        }
        std::set<std::uint32_t> lastCorners;
        for (std::size_t t = 0; t < out.indices.size() / 3; ++t) {
            // The insert fails if an earlier triangle already ends on this vertex.
            EXPECT_TRUE(lastCorners.insert(out.indices[t * 3 + 2]).second) << "triangle " << t;
            // The corners are turned, never swapped: the same winding from any starting corner.
            bool sameWinding = false;
            for (std::size_t turn = 0; turn < 3; ++turn) {
                sameWinding |= Corner(out, t, 0) == Corner(c.mesh, t, turn) &&
                               Corner(out, t, 1) == Corner(c.mesh, t, (turn + 1) % 3) &&
                               Corner(out, t, 2) == Corner(c.mesh, t, (turn + 2) % 3);
            }
            EXPECT_TRUE(sameWinding) << "triangle " << t;
            const glm::vec3 a = Corner(c.mesh, t, 0), b = Corner(c.mesh, t, 1), d = Corner(c.mesh, t, 2);
            // Computed from the input corners, so a flipped winding in the output would not hide a
            // wrong normal.
            const glm::vec3 face = glm::normalize(glm::cross(b - a, d - a));
            const glm::vec3 normal = out.vertices[out.indices[t * 3 + 2]].normal;
            EXPECT_NEAR(glm::dot(normal, face), 1, 1e-5f) << "triangle " << t;
        }
    }
}

TEST(FaceNormalsTest, ADegenerateTriangleGetsAUnitNormal) {
    MeshData mesh;
    // The corners lie on one line, so their cross product is zero and normalizing it would not
    // give a usable direction.
    mesh.vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{2, 0, 0}}};
    mesh.indices = {0, 1, 2};
    const MeshData out = WithFaceNormalsOnLastCorners(mesh);
    EXPECT_NEAR(glm::length(out.vertices[out.indices[2]].normal), 1, 1e-6f);
}

} // namespace
} // namespace Engine
