#pragma once

#include "engine/render/MeshData.h"

namespace Engine {

/// `mesh` laid out for flat shading with per-face normals read at one corner: each triangle's last corner
/// is a vertex no other triangle ends on, and that vertex's normal is the triangle's own (from its
/// winding). Triangles keep their winding (their corners turn, they are never mirrored); a vertex is
/// copied only where every corner of a triangle is already the last corner of another. A shader reads
/// the normal as a flat input, which takes the last corner's value, so welded meshes, whose corners are
/// shared between faces, still shade one flat normal per face.
MeshData WithFaceNormalsOnLastCorners(const MeshData& mesh);

} // namespace Engine
