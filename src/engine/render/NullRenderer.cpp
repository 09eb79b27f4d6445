#include "engine/render/Renderer.h"

namespace Engine {

bool Renderer::Screenshot(const std::filesystem::path& file, std::string& error) {
    Image image;
    return ReadPixels(image, error) && image.WritePng(file, error);
}

namespace {

class NullRenderer final : public Renderer {
public:
    MeshHandle CreateMesh(const MeshData&) override { return {++_lastMesh}; }
    void DestroyMesh(MeshHandle) override {}
    void Render(const RenderFrame& frame) override {
        _stats = {};
        for (const MeshDraw& draw : frame.meshes) {
            _stats.drawCalls += draw.mesh ? 1 : 0;
        }
    }
    bool ReadPixels(Image&, std::string& error) override {
        error = "no image: the null renderer (headless) draws nothing";
        return false;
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
