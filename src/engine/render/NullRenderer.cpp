/*
 * Stands in for a drawing renderer in headless runs: it hands out mesh ids, counts draws that have
 * a mesh, and fails ReadPixels, so the base class's Screenshot returns that error and writes no
 * file.
 */
#include "engine/render/Renderer.h"

namespace Engine {

Status Renderer::Screenshot(const std::filesystem::path& file) {
    Result<Image> image = ReadPixels();
    if (!image)
        return image.Err();
    return image->WritePng(file);
}

namespace {

class NullRenderer final : public Renderer {
public:
    // Counts up before use, so the first id is 1; 0 would mean no mesh.
    MeshHandle CreateMesh(const MeshData&) override { return {++_lastMesh}; }
    void DestroyMesh(MeshHandle) override {}
    void Render(const RenderFrame& frame) override {
        _stats = {};
        for (const MeshDraw& draw : frame.meshes) {
            _stats.drawCalls += draw.mesh ? 1 : 0;
        }
    }
    Result<Image> ReadPixels() override {
        return Error{"", "the frame", "a drawn image", "none: the null renderer (headless) draws nothing"};
    }
    void Finish() override {}
    RenderStats Stats() const override { return _stats; }

private:
    std::uint32_t _lastMesh = 0;
    RenderStats _stats;
};

} // namespace

std::unique_ptr<Renderer> CreateNullRenderer() {
    return std::make_unique<NullRenderer>();
}

} // namespace Engine
