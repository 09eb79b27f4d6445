#pragma once

#include "engine/render/Image.h"
#include "engine/render/gl/GlDialect.h"

namespace Engine {

/// Uploads `image` as an RGBA texture filtered linearly, repeating or clamped at its edges, with
/// mipmaps or without (an atlas's small levels would blend neighbouring cells into each other).
GLuint UploadTexture(const Image& image, bool repeat, bool mipmaps);

} // namespace Engine
