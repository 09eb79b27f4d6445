/*
 * Generates the triangles of simple solids and of a height-mapped ground as mesh data. The round
 * solids place their corners with the same two ring helpers, the sphere is refined recursively
 * from an icosahedron, and the flat plane is a terrain of height zero. Triangles are wound
 * counter-clockwise as seen from outside, or from above for the ground, and any change to the
 * order of corners has to keep that. Side, ring and cell counts that are too small are raised to
 * the least that forms a shape.
 */
#include "engine/render/Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace Engine::Shapes {

namespace {

// The angle starts at +x and turns towards +z, so a quarter turn gives (0, y, radius). The winding
// of the solids below depends on this direction.
glm::vec3 Ring(float radius, float angle, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// `i` may equal `sides`, which gives a full turn and closes the ring onto its start; with 4 sides,
// i = 1 is a quarter turn.
float Angle(int i, int sides) {
    return glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
}

// Splits a triangle into three corner pieces and a middle one, all wound like the parent. The
// corners must be unit vectors, because the radius is applied only at depth 0.
void Subdivide(MeshData& mesh, float radius, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
               int depth) {
    if (depth == 0) {
        mesh.AddTriangle(a * radius, b * radius, c * radius);
        return;
    }
    // Normalising pushes the midpoint of the edge out onto the unit sphere; without it the pieces
    // would stay flat in the parent triangle.
    const glm::vec3 ab = glm::normalize(a + b);
    const glm::vec3 bc = glm::normalize(b + c);
    const glm::vec3 ca = glm::normalize(c + a);
    Subdivide(mesh, radius, a, ab, ca, depth - 1);
    Subdivide(mesh, radius, ab, b, bc, depth - 1);
    Subdivide(mesh, radius, ca, bc, c, depth - 1);
    Subdivide(mesh, radius, ab, bc, ca, depth - 1);
}

} // namespace

MeshData Box(const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    MeshData mesh;
    // Corners 0 to 3 lie on the -z side and 4 to 7 on the +z side in the same order, so corner n +
    // 4 is opposite corner n.
    const std::array<glm::vec3, 8> p = {{{-h.x, -h.y, -h.z},
                                         {h.x, -h.y, -h.z},
                                         {h.x, h.y, -h.z},
                                         {-h.x, h.y, -h.z},
                                         {-h.x, -h.y, h.z},
                                         {h.x, -h.y, h.z},
                                         {h.x, h.y, h.z},
                                         {-h.x, h.y, h.z}}};
    mesh.AddQuad(p[4], p[5], p[6], p[7]); // +z
    mesh.AddQuad(p[1], p[0], p[3], p[2]); // -z
    mesh.AddQuad(p[5], p[1], p[2], p[6]); // +x
    mesh.AddQuad(p[0], p[4], p[7], p[3]); // -x
    mesh.AddQuad(p[7], p[6], p[2], p[3]); // +y
    mesh.AddQuad(p[0], p[1], p[5], p[4]); // -y
    return mesh;
}

MeshData Sphere(float radius, int detail) {
    // The golden ratio, about 1.618, makes all edges of the icosahedron equally long: corners 0
    // and 1 are 2 apart, and so are 0 and 5.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::array<glm::vec3, 12> v = {{{-1, t, 0},
                                    {1, t, 0},
                                    {-1, -t, 0},
                                    {1, -t, 0},
                                    {0, -1, t},
                                    {0, 1, t},
                                    {0, -1, -t},
                                    {0, 1, -t},
                                    {t, 0, -1},
                                    {t, 0, 1},
                                    {-t, 0, -1},
                                    {-t, 0, 1}}};
    for (glm::vec3& p : v) {
        p = glm::normalize(p);
    }
    static constexpr int kFaces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                          {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                          {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                          {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    MeshData mesh;
    // Each level multiplies the 20 faces by four, so depths 0 to 3 give 20, 80, 320 and 1280
    // triangles. The clamp keeps a large `detail` from growing without bound.
    const int depth = std::clamp(detail, 0, 3);
    for (const auto& f : kFaces) {
        Subdivide(mesh, radius, v[f[0]], v[f[1]], v[f[2]], depth);
    }
    return mesh;
}

MeshData Cylinder(float radius, float height, int sides) {
    sides = std::max(sides, 3);
    const float h = height * 0.5f;
    MeshData mesh;
    for (int i = 0; i < sides; ++i) {
        const float a0 = Angle(i, sides);
        const float a1 = Angle(i + 1, sides);
        // The cylinder is centred on the origin. Each side adds one wall quad and a wedge of each
        // cap, and the top wedge takes its angles in reverse so that it faces up while the bottom
        // one faces down.
        mesh.AddQuad(Ring(radius, a0, -h), Ring(radius, a0, h), Ring(radius, a1, h), Ring(radius, a1, -h));
        mesh.AddTriangle({0, h, 0}, Ring(radius, a1, h), Ring(radius, a0, h));
        mesh.AddTriangle({0, -h, 0}, Ring(radius, a0, -h), Ring(radius, a1, -h));
    }
    return mesh;
}

MeshData Cone(float radius, float height, int sides) {
    sides = std::max(sides, 3);
    MeshData mesh;
    for (int i = 0; i < sides; ++i) {
        const float a0 = Angle(i, sides);
        const float a1 = Angle(i + 1, sides);
        // Unlike the cylinder, the cone stands on y = 0 with its tip at `height`, so its origin is
        // the centre of the base.
        mesh.AddTriangle({0, height, 0}, Ring(radius, a1, 0), Ring(radius, a0, 0));
        mesh.AddTriangle({0, 0, 0}, Ring(radius, a0, 0), Ring(radius, a1, 0));
    }
    return mesh;
}

MeshData Capsule(float radius, float height, int sides, int rings) {
    sides = std::max(sides, 3);
    // Half the length of the straight part, as `height` includes both caps. Radius 0.5 and height
    // 2 give 0.5, putting the top tip at y = 1; a height below twice the radius gives 0 and leaves
    // a sphere.
    const float body = std::max(height * 0.5f - radius, 0.0f);
    const int kRings = std::max(rings, 1); // latitude steps per cap
    MeshData mesh;
    auto point = [&](int ring, int side) {
        // ring 0 is the bottom tip, 2 kRings + 1 the top tip; the body sits between kRings and kRings + 1.
        const bool top = ring > kRings;
        // Rings kRings and kRings + 1 share the equator's latitude and differ only in the body
        // offset. With kRings = 2, rings 0 to 5 have latitudes -90, -45, 0, 0, 45 and 90 degrees.
        const int capRing = top ? ring - 1 : ring;
        const float latitude =
            -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(capRing) / (2 * kRings);
        const float y = radius * std::sin(latitude) + (top ? body : -body);
        return Ring(radius * std::cos(latitude), Angle(side, sides), y);
    };
    for (int ring = 0; ring < 2 * kRings + 1; ++ring) {
        for (int side = 0; side < sides; ++side) {
            const glm::vec3 a = point(ring, side);
            const glm::vec3 b = point(ring + 1, side);
            const glm::vec3 c = point(ring + 1, side + 1);
            const glm::vec3 d = point(ring, side + 1);
            // At the bottom tip `a` and `d` coincide, and at the top tip `b` and `c` do, so those
            // strips need one triangle per side instead of a quad.
            if (ring == 0) {
                mesh.AddTriangle(a, b, c);
            } else if (ring == 2 * kRings) {
                mesh.AddTriangle(a, b, d);
            } else {
                mesh.AddQuad(a, b, c, d);
            }
        }
    }
    return mesh;
}

MeshData Plane(glm::vec2 size, int cells) {
    return Terrain(size, cells, [](float, float) { return 0.0f; });
}

// The grid is centred on the origin, with size.y running along z. `height` is called four times
// per cell and must return the same value for the same point, or neighbouring cells would not
// meet.
MeshData Terrain(glm::vec2 size, int cells, const std::function<float(float, float)>& height) {
    cells = std::max(cells, 1);
    MeshData mesh;
    const glm::vec2 step = size / static_cast<float>(cells);
    const glm::vec2 origin = -size * 0.5f;
    auto at = [&](int i, int j) {
        const float x = origin.x + step.x * static_cast<float>(i);
        const float z = origin.y + step.y * static_cast<float>(j);
        return glm::vec3(x, height(x, z), z);
    };
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            // Marks where this cell's vertices begin, so the loop below colours only what the two
            // triangles appended.
            const std::size_t first = mesh.vertices.size();
            const glm::vec3 a = at(i, j);
            const glm::vec3 b = at(i + 1, j);
            const glm::vec3 c = at(i + 1, j + 1);
            const glm::vec3 d = at(i, j + 1);
            // Counter-clockwise seen from above (+y) with x right and z forward.
            mesh.AddTriangle(a, d, c);
            mesh.AddTriangle(a, c, b);
            for (std::size_t v = first; v < mesh.vertices.size(); ++v) {
                MeshVertex& vertex = mesh.vertices[v];
                // Maps the ground to 0..1 on both axes: x = -size.x / 2 gives 0 and x = size.x / 2
                // gives 1. Neither component of `size` may be zero.
                vertex.uv = glm::vec2(vertex.position.x, vertex.position.z) / size + 0.5f;
                // A checker of two shades, softened by height, keeps flat ground from looking blank.
                const float shade =
                    ((i + j) % 2 == 0 ? 1.0f : 0.94f) - 0.04f * std::sin(vertex.position.y * 2);
                // Clamped before the cast because a negative sine lifts the shade above 1, which
                // would not fit a byte. At height 0 the two shades become 255 and 239.
                const auto grey = static_cast<std::uint8_t>(std::clamp(shade, 0.0f, 1.0f) * 255);
                vertex.color = {grey, grey, grey, 255};
            }
        }
    }
    return mesh;
}

} // namespace Engine::Shapes
