#pragma once

#include "engine/render/Image.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderHandles.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

class Font;
class MaterialLibrary;

/// What the last frame cost the renderer.
struct RenderStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;
};

/// Draws frames. The GL implementation needs a current context (platform/Window); the null
/// one draws nothing and serves headless runs through the same calls.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// Uploads a mesh; the handle stays valid until DestroyMesh.
    virtual MeshHandle CreateMesh(const MeshData& mesh) = 0;
    virtual void DestroyMesh(MeshHandle mesh) = 0;
    /// Draws `frame` into the back buffer at `viewport` pixels.
    virtual void Render(const RenderFrame& frame) = 0;
    /// Reads the last rendered frame; an error when there is none.
    virtual Result<Image> ReadPixels() = 0;
    /// Waits until the GPU has finished the frame (honest timing).
    virtual void Finish() = 0;
    virtual RenderStats Stats() const = 0;

    /// Reads the last frame and writes it as a PNG.
    Status Screenshot(const std::filesystem::path& file);
};

/// A renderer for headless runs: meshes get handles, frames are counted, nothing is drawn.
std::unique_ptr<Renderer> CreateNullRenderer();
/// The OpenGL (3.3 core or ES 3) renderer; needs a current context.
Result<std::unique_ptr<Renderer>> CreateGlRenderer(const MaterialLibrary& materials, const Font& font);

} // namespace Engine
