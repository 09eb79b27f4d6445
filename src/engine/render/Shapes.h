#pragma once

#include "engine/render/MeshData.h"

#include <functional>

namespace Engine {

/// Procedural low-poly shapes, flat-shaded, centred on the origin unless said otherwise.
namespace Shapes {

/// A box of `size` (full extents).
MeshData Box(const glm::vec3& size);
/// A faceted sphere: an icosahedron subdivided `detail` times (20 x 4^detail faces). [Limit: detail 0..3]
MeshData Sphere(float radius, int detail = 1);
/// A cylinder along y of `height`, with `sides` sides. [Limit: sides >= 3]
MeshData Cylinder(float radius, float height, int sides = 8);
/// A cone along y: base at y = 0, apex at y = height. [Limit: sides >= 3]
MeshData Cone(float radius, float height, int sides = 8);
/// A capsule along y, `height` from tip to tip, `rings` latitude steps per cap.
/// [Limit: height >= 2 radius, sides >= 3, rings >= 1]
MeshData Capsule(float radius, float height, int sides = 8, int rings = 2);
/// A flat plane in x-z of `size`, facing +y, split into `cells` x `cells` quads. [Limit: cells >= 1]
MeshData Plane(glm::vec2 size, int cells = 1);
/// A height field in x-z of `size` centred on the origin, `cells` x `cells` quads, y from `height(x, z)`;
/// vertex colours vary a little by height so the faces read. [Limit: cells >= 1]
MeshData Terrain(glm::vec2 size, int cells, const std::function<float(float, float)>& height);

} // namespace Shapes
} // namespace Engine
