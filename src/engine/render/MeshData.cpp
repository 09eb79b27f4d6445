/*
 * Builds triangle meshes by appending to a vertex list and an index list. An added triangle gets
 * three vertices of its own, so the vertex count noted before adding a part can serve as
 * `firstVertex` when Paint or BindToBone marks that part. Weld renumbers the vertices, so counts
 * noted earlier no longer apply after it. Colours and bones belong before it, because they decide
 * which vertices may merge.
 */
#include "engine/render/MeshData.h"

#include <cstring>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <unordered_map>

namespace Engine {

void MeshData::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, glm::vec2 uvA,
                           glm::vec2 uvB, glm::vec2 uvC) {
    glm::vec3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    // A triangle without area has a zero cross product and takes the up vector, which avoids
    // dividing by zero.
    normal = length > 0 ? normal / length : glm::vec3(0, 1, 0);
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({a, normal, {255, 255, 255, 255}, uvA, 0});
    vertices.push_back({b, normal, {255, 255, 255, 255}, uvB, 0});
    vertices.push_back({c, normal, {255, 255, 255, 255}, uvC, 0});
    indices.insert(indices.end(), {first, first + 1, first + 2});
}

void MeshData::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    AddTriangle(a, b, c, {0, 0}, {1, 0}, {1, 1});
    AddTriangle(a, c, d, {0, 0}, {1, 1}, {0, 1});
}

void MeshData::Append(const MeshData& other, const glm::mat4& transform) {
    const auto offset = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals at right angles to their faces under uneven scaling, and
    // needs an invertible transform. Scaling x by 2 turns (1, 1, 0) into (0.5, 1, 0) before
    // normalizing.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (MeshVertex vertex : other.vertices) {
        vertex.position = glm::vec3(transform * glm::vec4(vertex.position, 1));
        vertex.normal = glm::normalize(normalMatrix * vertex.normal);
        vertices.push_back(vertex);
    }
    for (std::uint32_t index : other.indices) {
        // The offset is the vertex count from before the append: with 4 vertices already there,
        // index 2 becomes 6.
        indices.push_back(index + offset);
    }
}

void MeshData::Paint(glm::u8vec4 color, std::size_t firstVertex) {
    for (std::size_t i = firstVertex; i < vertices.size(); ++i) {
        vertices[i].color = color;
    }
}

void MeshData::BindToBone(int bone, std::size_t firstVertex) {
    for (std::size_t i = firstVertex; i < vertices.size(); ++i) {
        vertices[i].bone = static_cast<float>(bone);
    }
}

} // namespace Engine

namespace Engine {

void MeshData::Weld() {
    struct Key {
        glm::vec3 position;
        glm::u8vec4 color;
        glm::vec2 uv;
        float bone;
        bool operator==(const Key& o) const {
            return position == o.position && color == o.color && uv == o.uv && bone == o.bone;
        }
    };
    struct Hash {
        std::size_t operator()(const Key& k) const {
            std::size_t h = 1469598103934665603ull;
            auto mix = [&h](float f) {
                std::uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                h = (h ^ bits) * 1099511628211ull;
            };
            mix(k.position.x);
            mix(k.position.y);
            mix(k.position.z);
            mix(k.bone);
            // Blue, alpha and uv stay out of the hash; keys that differ only there collide, and
            // operator== tells them apart.
            h ^= static_cast<std::size_t>(k.color.r) << 1 | static_cast<std::size_t>(k.color.g) << 9;
            return h;
        }
    };
    std::unordered_map<Key, std::uint32_t, Hash> seen;
    std::vector<MeshVertex> welded;
    std::vector<std::uint32_t> remap(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const MeshVertex& v = vertices[i];
        // The size of `welded` is the slot a new vertex will take; a repeat gets the earlier slot,
        // and the first vertex's normal stays. A quad with distinct corners arrives as a, b, c, a,
        // c, d and maps to 0, 1, 2, 0, 2, 3, which leaves four vertices.
        const auto [it, added] = seen.try_emplace(Key{v.position, v.color, v.uv, v.bone},
                                                  static_cast<std::uint32_t>(welded.size()));
        if (added) {
            welded.push_back(v);
        }
        remap[i] = it->second;
    }
    for (std::uint32_t& index : indices) {
        index = remap[index];
    }
    vertices = std::move(welded);
}

} // namespace Engine
