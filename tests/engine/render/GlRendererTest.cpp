#include "engine/platform/Window.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shapes.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSpriteAtlas.h"
#include "game/core/save/TemporaryFolder.h"

#include <algorithm>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <set>
#include <string>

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
        lit = materials.Add({"lit", {0.9f, 0.8f, 0.7f, 1}, {}, {1, 1}, false, false});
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
    /// The frame drawn with `draw` alone.
    Image Drawn(const MeshDraw& draw) {
        frame.meshes = {draw};
        renderer->Render(frame);
        Result<Image> image = renderer->ReadPixels();
        EXPECT_TRUE(image) << image.Err().Text();
        return image ? std::move(*image) : Image{};
    }

    MaterialHandle wood, grey, lit;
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

// Merged static meshes all sit at the level's origin, so opaque draws are ordered by the middle of their
// bounds: the nearer goes first. Two draws cover the same face at the same depth, which the later one wins;
// the one listed first reaches far behind it, so its middle is farther and it must draw second.
TEST_F(GlRendererTest, OpaqueDrawsGoNearestMiddleFirstWhereTheirOriginsAgree) {
    const MeshData face = Shapes::Box({2, 2, 2});
    MeshData reachingFar = face;
    reachingFar.Append(Shapes::Box({1, 1, 1}), glm::translate(glm::mat4(1), {0, 0, 60}));
    const MaterialHandle moss = materials.Add({"moss", {0.1f, 0.8f, 0.2f, 1}, {}, {1, 1}, false, true});
    frame.meshes = {{renderer->CreateMesh(reachingFar), moss, glm::mat4(1), 0, 0},
                    {renderer->CreateMesh(face), wood, glm::mat4(1), 0, 0}};
    renderer->Render(frame);
    const glm::u8vec4 centre = Pixel(160, 90);
    EXPECT_NEAR(centre.r, 26, 3);
    EXPECT_NEAR(centre.g, 204, 3);
}

MeshData Welded(MeshData mesh) {
    for (MeshVertex& vertex : mesh.vertices) {
        vertex.uv = {0, 0};
    }
    mesh.Weld();
    return mesh;
}

// The lit shader gives each face one normal from its own corners, whether the faces share corners or
// not and however the model matrix or the bone scales it: the same shape shades alike every way.
TEST_F(GlRendererTest, EachFaceShadesByItsOwnSlopeHoweverTheMeshIsBuiltOrMoved) {
    frame.camera.SetPose({0, 0.7f, -3}, glm::quat(1, 0, 0, 0));
    const glm::mat4 turned = glm::rotate(glm::rotate(glm::mat4(1), 0.5f, {1, 0, 0}), 0.7f, {0, 1, 0});
    const glm::mat4 stretched = glm::scale(turned, {1.5f, 3, 1.5f});
    const MeshData cone = Shapes::Cone(0.8f, 1.5f, 7);
    MeshData skinnedCone = Welded(Shapes::Cone(0.8f, 0.5f, 7));
    skinnedCone.BindToBone(1);
    frame.bones = {glm::mat4(1), glm::scale(glm::mat4(1), {1, 3, 1})};
    const Image expected = Drawn({renderer->CreateMesh(cone), lit, turned, 0, 0});
    std::set<std::uint8_t> shades;
    int covered = 0;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            if (const glm::u8vec4 pixel = expected.At(x, y); pixel.r > 0) {
                shades.insert(pixel.r);
                ++covered;
            }
        }
    }
    ASSERT_GE(covered, 2000) << "the cone fills part of the frame";
    ASSERT_GE(shades.size(), 4u) << "its faces show in different shades";

    const struct {
        std::string name;
        MeshDraw draw;
    } cases[] = {
        {"with corners shared between faces", {renderer->CreateMesh(Welded(cone)), lit, turned, 0, 0}},
        {"built flatter and stretched by its model matrix",
         {renderer->CreateMesh(Shapes::Cone(0.8f / 1.5f, 0.5f, 7)), lit, stretched, 0, 0}},
        {"welded, built flatter and stretched by its bone",
         {renderer->CreateMesh(skinnedCone), lit, turned, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Image image = Drawn(c.draw);
        ASSERT_EQ(image.pixels.size(), expected.pixels.size());
        int worst = 0;
        for (std::size_t i = 0; i < image.pixels.size(); ++i) {
            worst = std::max(worst, std::abs(int(image.pixels[i]) - int(expected.pixels[i])));
        }
        EXPECT_LE(worst, 3);
    }
}

// Sprites and text take programs of their own; the list's order still decides what lies on top. Each
// quad's uv falls where the other kind's atlas is empty, so a quad drawn by the wrong program vanishes.
TEST_F(GlRendererTest, InterfaceDrawsSpritesAndTextInTheListsOrder) {
    Image fontAtlas = Image::Filled(64, 64, {0, 0, 0, 255}); // outside every glyph on the left half
    for (int y = 0; y < 64; ++y) {
        for (int x = 32; x < 64; ++x) {
            fontAtlas.pixels[std::size_t(y * 64 + x) * 4] = 255; // inside on the right half
        }
    }
    Result<std::unique_ptr<UiRenderer>> ui = CreateGlUiRenderer(fontAtlas);
    ASSERT_TRUE(ui) << ui.Err().Text();
    const UiSpriteAtlas sprites;
    const glm::vec2 white = (sprites.White().uvMin + sprites.White().uvMax) * 0.5f;
    const glm::vec2 glyph{0.9f, 0.9f}; // the sprite atlas is empty there
    UiDrawList list;
    const struct {
        float right;
        glm::vec4 color;
        UiVertex::Kind kind;
    } quads[] = {
        {320, {1, 0, 0, 1}, UiVertex::Sprite},
        {240, {0, 1, 0, 1}, UiVertex::Text},
        {160, {0, 0, 1, 1}, UiVertex::Text},
        {80, {1, 1, 0, 1}, UiVertex::Sprite},
    };
    for (const auto& q : quads) {
        list.SetStyle({q.color, {0, 0, 0, 0}, q.kind, false});
        const glm::vec2 uv = q.kind == UiVertex::Text ? glyph : white;
        list.AddQuad({0, 0}, {q.right, 180}, uv, uv);
    }
    renderer->Render(frame);
    (*ui)->Draw(list, sprites, {320, 180});
    const Result<Image> image = renderer->ReadPixels();
    ASSERT_TRUE(image) << image.Err().Text();
    const struct {
        int x;
        glm::u8vec4 expected;
    } columns[] = {
        {40, {255, 255, 0, 255}}, {120, {0, 0, 255, 255}}, {200, {0, 255, 0, 255}}, {280, {255, 0, 0, 255}}};
    for (const auto& column : columns) {
        SCOPED_TRACE("x = " + std::to_string(column.x));
        const glm::u8vec4 pixel = image->At(column.x, 90);
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(pixel[channel], column.expected[channel], 2) << "channel " << channel;
        }
    }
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
