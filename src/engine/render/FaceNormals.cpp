#include "engine/render/FaceNormals.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Engine {

MeshData WithFaceNormalsOnLastCorners(const MeshData& mesh) {
    MeshData out = mesh;
    std::vector<bool> lastOfAFace(out.vertices.size(), false);
    for (std::size_t t = 0; t + 2 < out.indices.size(); t += 3) {
        std::uint32_t* corners = &out.indices[t];
        const glm::vec3 a = out.vertices[corners[0]].position;
        const glm::vec3 b = out.vertices[corners[1]].position;
        const glm::vec3 c = out.vertices[corners[2]].position;
        const glm::vec3 cross = glm::cross(b - a, c - a);
        const float length = glm::length(cross);
        // A degenerate triangle covers no pixel; any unit normal will do.
        const glm::vec3 normal = length > 0 ? cross / length : glm::vec3(0, 1, 0);

        int free = -1;
        for (const int k : {2, 0, 1}) {
            if (!lastOfAFace[corners[k]]) {
                free = k;
                break;
            }
        }
        if (free < 0) {
            const MeshVertex copy = out.vertices[corners[2]];
            out.vertices.push_back(copy);
            lastOfAFace.push_back(false);
            corners[2] = static_cast<std::uint32_t>(out.vertices.size() - 1);
            free = 2;
        }
        // Turning the corners (a b c to b c a) keeps the winding; this puts corner `free` last.
        std::rotate(corners, corners + (free + 1) % 3, corners + 3);
        lastOfAFace[corners[2]] = true;
        out.vertices[corners[2]].normal = normal;
    }
    return out;
}

} // namespace Engine
