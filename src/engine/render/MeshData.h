#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Engine {

/// One vertex of a mesh as the renderer draws it.
struct MeshVertex {
    glm::vec3 position{0};
    glm::vec3 normal{0, 1, 0};
    glm::u8vec4 color{
        255, 255, 255,
        255}; ///< rgb: the part's own colour; a: how much the material colour replaces it (255 all).
    glm::vec2 uv{0};
    float bone = 0; ///< Skeleton bone that moves this vertex (skinned meshes; rigid, one bone a vertex).
};

/// A triangle mesh on the CPU: what the procedural shapes and the humanoid builder make and the
/// renderer uploads. Triangles wind counter-clockwise seen from outside (normal = (b-a)x(c-a)).
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    /// Adds a flat-shaded triangle (the low-poly look: one normal per face).
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, glm::vec2 uvA = {0, 0},
                     glm::vec2 uvB = {1, 0}, glm::vec2 uvC = {1, 1});
    /// Adds a flat-shaded quad a-b-c-d (counter-clockwise).
    void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    /// Appends `other` moved by `transform` (normals follow its rotation).
    void Append(const MeshData& other, const glm::mat4& transform);
    /// Sets colour and tint mask of every vertex from index `firstVertex` on.
    void Paint(glm::u8vec4 color, std::size_t firstVertex = 0);
    /// Binds every vertex from index `firstVertex` on to `bone`.
    void BindToBone(int bone, std::size_t firstVertex = 0);

    /// Merges vertices equal in everything but their normal, so that neighbouring faces share
    /// them (the renderer gives each face its own normal from its corners when it uploads the mesh,
    /// so normals may differ).
    void Weld();

    std::size_t TriangleCount() const { return indices.size() / 3; }
};

} // namespace Engine
