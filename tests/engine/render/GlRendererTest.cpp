#include "engine/platform/Window.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shapes.h"
#include "game/core/save/TemporaryFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace Engine {
namespace {

/// Draws into a hidden window; with no display at all SDL's offscreen driver renders through EGL.
/// Skipped, with the reason, where no GL context can be made.
class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // Mesa's GL and EGL drivers leak at exit, in code of theirs that the leak checker cannot
        // name or suppress; the plain build runs these tests.
        GTEST_SKIP() << "GL tests are skipped under AddressSanitizer (the GL driver's own leaks)";
#endif
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions options;
        options.width = 320;
        options.height = 180;
        options.hidden = true;
        auto opened = Window::Open(options);
        if (!opened) {
            GTEST_SKIP() << "no GL context here: " << opened.Err().Text();
        }
        window = std::move(*opened);
        const Status baked = font.Load(Font::DefaultFile());
        ASSERT_TRUE(baked) << baked.Err().Text();
        wood = materials.Add({"wood", {0.9f, 0.2f, 0.1f, 1}, {}, {1, 1}, false, true});
        grey = materials.Add({"grey", {0.9f, 0.2f, 0.1f, 1}, {}, {1, 1}, true, true});
        Result<std::unique_ptr<Renderer>> created = CreateGlRenderer(materials, font);
        ASSERT_TRUE(created) << created.Err().Text();
        renderer = std::move(*created);
        frame.camera.SetViewport({320, 180});
        frame.camera.SetPose({0, 0, -5}, glm::quat(1, 0, 0, 0));
        frame.lighting.skyTop = frame.lighting.skyHorizon = {0, 0, 1};
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
    }
    glm::u8vec4 Pixel(int x, int y) {
        const Result<Image> image = renderer->ReadPixels();
        EXPECT_TRUE(image) << image.Err().Text();
        return image ? image->At(x, y) : glm::u8vec4(0);
    }

    std::unique_ptr<Window> window;
    Font font;
    MaterialLibrary materials;
    MaterialHandle wood, grey;
    std::unique_ptr<Renderer> renderer;
    RenderFrame frame;
};

TEST_F(GlRendererTest, DrawsAnUnlitBoxInFrontOfTheSky) {
    const MeshHandle box = renderer->CreateMesh(Shapes::Box({2, 2, 2}));
    frame.meshes.push_back({box, wood, glm::mat4(1), 0, 0});
    renderer->Render(frame);
    const glm::u8vec4 centre = Pixel(160, 90);
    EXPECT_NEAR(centre.r, 230, 3);
    EXPECT_NEAR(centre.g, 51, 3);
    const glm::u8vec4 corner = Pixel(2, 2);
    EXPECT_EQ(corner.b, 255);
    EXPECT_EQ(corner.r, 0);
    EXPECT_EQ(renderer->Stats().drawCalls, 2); // the sky and the box
}

TEST_F(GlRendererTest, GreyscaleMaterialLosesItsColour) {
    frame.meshes.push_back({renderer->CreateMesh(Shapes::Box({2, 2, 2})), grey, glm::mat4(1), 0, 0});
    renderer->Render(frame);
    const glm::u8vec4 centre = Pixel(160, 90);
    EXPECT_NEAR(centre.r, centre.g, 2);
    EXPECT_NEAR(centre.g, centre.b, 2);
}

TEST_F(GlRendererTest, SkinningMovesVerticesByTheirBone) {
    MeshData mesh = Shapes::Box({1, 1, 1});
    mesh.BindToBone(1);
    frame.meshes.push_back({renderer->CreateMesh(mesh), wood, glm::mat4(1), 0, 2});
    frame.bones = {glm::mat4(1), glm::mat4(1)};
    frame.bones[1][3] = glm::vec4(2, 0, 0, 1); // bone 1 moved 2 m to the right
    renderer->Render(frame);
    EXPECT_EQ(Pixel(160, 90).b, 255);      // the middle is empty sky now
    EXPECT_NEAR(Pixel(230, 90).r, 230, 3); // the box stands to the right
}

TEST_F(GlRendererTest, ScreenshotWritesThePng) {
    renderer->Render(frame);
    const Tavrine::Test::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "screenshot.png";
    const Status written = renderer->Screenshot(file);
    ASSERT_TRUE(written) << written.Err().Text();
    const Result<Image> image = Image::Load(file);
    ASSERT_TRUE(image) << image.Err().Text();
    EXPECT_EQ(image->width, 320);
    EXPECT_EQ(image->height, 180);
}

} // namespace
} // namespace Engine
