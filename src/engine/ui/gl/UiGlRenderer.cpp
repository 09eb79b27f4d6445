/*
 * Draws an interface draw list with a single indexed OpenGL call, where flags in each vertex
 * choose between sprite and distance-field text and turn on the grey look. CreateGlUiRenderer
 * hands out a renderer only after Init has built the program, uploaded the font and recorded the
 * vertex layout. Draw then uploads the sprite atlas again when its version changes, streams the
 * vertices and indices, and sets depth testing, depth writes and blending to fixed values before
 * it returns. A current GL context is needed throughout, including for destruction.
 */
#include "engine/render/Image.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlTexture.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSpriteAtlas.h"

#include <cstddef>

namespace Engine {
namespace {

// Maps viewport units to clip space with the origin at the bottom left: in an 800 by 600 viewport,
// (400, 300) becomes (0, 0) and (0, 0) becomes (-1, -1).
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec2 aFlags;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec2 vFlags;
void main() {
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    vFlags = aFlags;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Sprites tinted by the vertex colour, or signed-distance text with an outline (after
// GlShaders::kDistanceText); premultiplied output; the grey look keeps the brightness and drops the
// colour. Both atlases are sampled everywhere so that the derivatives of the text edge are taken in
// uniform control flow.
constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec2 vFlags;
uniform sampler2D uSprites;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
    vec4 sprite = texture(uSprites, vUv) * vColor;
    vec2 coverage = DistanceTextCoverage(texture(uFont, vUv).r);
    vec4 inside = vec4(vColor.rgb, 1.0) * vColor.a * coverage.x;
    vec4 outline = vec4(vOutline.rgb, 1.0) * vOutline.a * vColor.a * coverage.y;
    vec4 text = inside + outline * (1.0 - inside.a);
    vec4 color = vFlags.x > 0.5 ? text : vec4(sprite.rgb * sprite.a, sprite.a);
    if (vFlags.y > 0.5) {
        float grey = dot(color.rgb, vec3(0.299, 0.587, 0.114));
        color.rgb = vec3(grey * 0.85);
    }
    fragColor = color;
}
)";

class UiGlRenderer final : public UiRenderer {
public:
    // GL ignores the name 0 in these calls, so a renderer that never drew, or whose Init failed,
    // can be destroyed too.
    ~UiGlRenderer() override {
        const GLuint textures[] = {_sprites, _font};
        glDeleteTextures(2, textures);
        const GLuint buffers[] = {_vertices, _indices};
        glDeleteBuffers(2, buffers);
        glDeleteVertexArrays(1, &_vao);
    }

    // A failed build returns before any texture, buffer or vertex array is created here.
    Status Init(const Image& fontAtlas) {
        if (Status built = _program.Build("interface", kUiVertex, kUiFragment, "", GlShaders::kDistanceText);
            !built)
            return built;
        _viewport = _program.Uniform("uViewport");
        // glUniform1i writes to the program in use, so this must come first. Units 0 and 1 match
        // the ones Draw binds.
        _program.Use();
        glUniform1i(_program.Uniform("uSprites"), 0);
        glUniform1i(_program.Uniform("uFont"), 1);
        // An image of zero width is replaced by one pixel, so that the font sampler still has a
        // texture; its red channel, the one the shader reads, is 0.
        _font = UploadTexture(fontAtlas.width > 0 ? fontAtlas : Image::Filled(1, 1, {0, 255, 255, 255}),
                              false, false);
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vertices);
        glGenBuffers(1, &_indices);
        // Bound before the buffers and attributes, because the vertex array records the index
        // buffer binding and the attribute pointers.
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
        // With a buffer bound to GL_ARRAY_BUFFER, the pointer argument is read as a byte offset
        // into it.
        auto attribute = [](GLuint index, GLint size, GLenum type, GLboolean normalized, std::size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, type, normalized, sizeof(UiVertex),
                                  reinterpret_cast<const void*>(offset));
        };
        attribute(0, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, position));
        attribute(1, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, uv));
        attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, color));
        attribute(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, outline));
        // Not normalized, unlike the colours: a flag byte of 1 arrives as 1.0 and passes the
        // shader's 0.5 test, while normalized it would be about 0.004. Two bytes are read starting
        // at kind, so the grey flag must directly follow it in UiVertex.
        attribute(4, 2, GL_UNSIGNED_BYTE, GL_FALSE, offsetof(UiVertex, kind));
        glBindVertexArray(0);
        return {};
    }

    void Draw(const UiDrawList& list, const UiSpriteAtlas& atlas, glm::vec2 viewport) override {
        // Nothing to draw leaves the GL state untouched and puts off an atlas upload until the
        // next list with content.
        if (list.Indices().empty())
            return;
        // The test for 0 forces the first upload whatever version the atlas reports.
        if (_spritesVersion != atlas.Version() || _sprites == 0) {
            if (_sprites != 0)
                glDeleteTextures(1, &_sprites);
            _sprites = UploadTexture(atlas.Atlas(), false, true);
            _spritesVersion = atlas.Version();
        }
        glViewport(0, 0, static_cast<GLsizei>(viewport.x), static_cast<GLsizei>(viewport.y));
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        // The shader's colour is already multiplied by alpha, so it is added in full:
        // half-transparent red arrives as (0.5, 0, 0, 0.5) and over white gives (1, 0.5, 0.5).
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        _program.Use();
        glUniform2f(_viewport, viewport.x, viewport.y);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, _sprites);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, _font);
        glBindVertexArray(_vao);
        // The vertex array does not keep this binding, so it is made again; the index buffer comes
        // back with _vao.
        glBindBuffer(GL_ARRAY_BUFFER, _vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Vertices().size() * sizeof(UiVertex)),
                     list.Vertices().data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.Indices().size() * sizeof(std::uint32_t)),
                     list.Indices().data(), GL_STREAM_DRAW);
        // The null pointer means offset 0 in the index buffer. With depth testing off, later
        // triangles cover earlier ones, so list order is drawing order.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(list.Indices().size()), GL_UNSIGNED_INT, nullptr);
        // Unbinding keeps a later index buffer binding elsewhere from being recorded in _vao.
        glBindVertexArray(0);
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
    }

private:
    GlProgram _program;
    GLint _viewport = -1;
    GLuint _sprites = 0, _font = 0, _vao = 0, _vertices = 0, _indices = 0;
    int _spritesVersion = -1;
};

} // namespace

// On failure the local pointer destroys the half-built renderer as the error is returned.
Result<std::unique_ptr<UiRenderer>> CreateGlUiRenderer(const Image& fontAtlas) {
    auto renderer = std::make_unique<UiGlRenderer>();
    if (Status ready = renderer->Init(fontAtlas); !ready)
        return ready.Err();
    return std::unique_ptr<UiRenderer>(std::move(renderer));
}

} // namespace Engine
