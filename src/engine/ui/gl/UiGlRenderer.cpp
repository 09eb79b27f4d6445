/*
 * Draws the interface's triangle list with OpenGL, blended over what the framebuffer already
 * holds. The factory builds a renderer and runs its Init once, which compiles one shader source
 * into a sprite program and a text program, uploads the font atlas and records the vertex layout.
 * Draw then refreshes the sprite texture when the atlas version changes, uploads the frame's
 * vertices and indices, and switches programs as the list alternates between sprites and text.
 * Texture unit 0 belongs to sprites and unit 1 to the font, an agreement between Init and Draw.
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

// Maps window pixels to clip space with y up from the bottom edge: in a 1280 by 720 viewport,
// pixel (640, 180) becomes (0, -0.5). Depth is constant, so the list's order alone decides what
// covers what.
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

// Sprites tinted by the vertex colour, or with TEXT signed-distance text with an outline (after
// GlShaders::kDistanceText); premultiplied output; the grey look keeps the brightness and drops the
// colour. Sprites and text are drawn by programs of their own, so that each pixel samples one atlas.
constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec2 vFlags;
#ifdef TEXT
uniform sampler2D uFont;
#else
uniform sampler2D uSprites;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXT
    vec2 coverage = DistanceTextCoverage(texture(uFont, vUv).r);
    vec4 inside = vec4(vColor.rgb, 1.0) * vColor.a * coverage.x;
    vec4 outline = vec4(vOutline.rgb, 1.0) * vOutline.a * vColor.a * coverage.y;
    vec4 color = inside + outline * (1.0 - inside.a);
#else
    vec4 sprite = texture(uSprites, vUv) * vColor;
    vec4 color = vec4(sprite.rgb * sprite.a, sprite.a);
#endif
    float grey = dot(color.rgb, vec3(0.299, 0.587, 0.114)) * 0.85;
    fragColor = vec4(mix(color.rgb, vec3(grey), vFlags.y), color.a);
}
)";

class UiGlRenderer final : public UiRenderer {
public:
    // Needs the context still current. Names still 0 are ignored by the glDelete calls, so this
    // also cleans up after an Init that stopped early.
    ~UiGlRenderer() override {
        const GLuint textures[] = {_spriteAtlas, _font};
        glDeleteTextures(2, textures);
        const GLuint buffers[] = {_vertices, _indices};
        glDeleteBuffers(2, buffers);
        glDeleteVertexArrays(1, &_vao);
    }

    Status Init(const Image& fontAtlas) {
        const struct {
            Program& program;
            const char* name;
            const char* defines;
            const char* sampler;
            GLint unit;
        } programs[] = {{_sprite, "interface sprite", "", "uSprites", 0},
                        {_text, "interface text", "#define TEXT 1\n", "uFont", 1}};
        for (const auto& p : programs) {
            if (Status built =
                    p.program.gl.Build(p.name, kUiVertex, kUiFragment, p.defines, GlShaders::kDistanceText);
                !built)
                return built;
            p.program.viewport = p.program.gl.Uniform("uViewport");
            // glUniform1i writes to the program in use, so Use must come first. The sampler units
            // are set only here.
            p.program.gl.Use();
            glUniform1i(p.program.gl.Uniform(p.sampler), p.unit);
        }
        // An empty font atlas is replaced by one pixel whose red channel, the only one the text
        // shader reads, is 0.
        _font = UploadTexture(fontAtlas.width > 0 ? fontAtlas : Image::Filled(1, 1, {0, 255, 255, 255}),
                              false, false);
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vertices);
        glGenBuffers(1, &_indices);
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vertices);
        // The vertex array remembers this element buffer binding, which is why Draw can upload
        // indices without binding the buffer again. The GL_ARRAY_BUFFER binding is not remembered,
        // so Draw repeats that one.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
        auto attribute = [](GLuint index, GLint size, GLenum type, GLboolean normalized, std::size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, type, normalized, sizeof(UiVertex),
                                  reinterpret_cast<const void*>(offset));
        };
        attribute(0, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, position));
        attribute(1, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, uv));
        // Normalized: a byte of 255 reaches the shader as 1.0.
        attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, color));
        attribute(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, outline));
        // Reads two bytes, kind and the one after it, unnormalized: a 1 in the second arrives as
        // 1.0 and turns the pixel fully grey.
        attribute(4, 2, GL_UNSIGNED_BYTE, GL_FALSE, offsetof(UiVertex, kind));
        glBindVertexArray(0);
        return {};
    }

    void Draw(const UiDrawList& list, const UiSpriteAtlas& atlas, glm::vec2 viewport) override {
        if (list.Indices().empty())
            return;
        // Uploading comes before the texture units are bound below, and the old texture is deleted
        // first so that changes do not pile up textures.
        if (_spritesVersion != atlas.Version() || _spriteAtlas == 0) {
            if (_spriteAtlas != 0)
                glDeleteTextures(1, &_spriteAtlas);
            _spriteAtlas = UploadTexture(atlas.Atlas(), false, true);
            _spritesVersion = atlas.Version();
        }
        glViewport(0, 0, static_cast<GLsizei>(viewport.x), static_cast<GLsizei>(viewport.y));
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        // The shader's colours are already multiplied by alpha, hence GL_ONE for the source;
        // GL_SRC_ALPHA would apply alpha twice and darken soft edges.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (Program* program : {&_sprite, &_text}) {
            program->gl.Use();
            glUniform2f(program->viewport, viewport.x, viewport.y);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, _spriteAtlas);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, _font);
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Vertices().size() * sizeof(UiVertex)),
                     list.Vertices().data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.Indices().size() * sizeof(std::uint32_t)),
                     list.Indices().data(), GL_STREAM_DRAW);
        // Runs of sprites and of text, in the list's order, each drawn by its own program.
        const std::vector<UiVertex>& vertices = list.Vertices();
        const std::vector<std::uint32_t>& indices = list.Indices();
        std::size_t runStart = 0;
        // Steps by whole triangles and takes a triangle's kind from its first vertex, so its three
        // vertices must agree. With two sprite triangles followed by two text ones, i = 6 draws
        // indices 0 to 5, and i = 12, the end of the list, draws the other six from byte offset
        // 24.
        for (std::size_t i = 3; i <= indices.size(); i += 3) {
            const std::uint8_t kind = vertices[indices[runStart]].kind;
            if (i < indices.size() && vertices[indices[i]].kind == kind)
                continue;
            (kind == UiVertex::Text ? _text : _sprite).gl.Use();
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(i - runStart), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(runStart * sizeof(std::uint32_t)));
            runStart = i;
        }
        // Unbinding keeps later buffer bindings from altering this vertex array.
        glBindVertexArray(0);
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
    }

private:
    struct Program {
        GlProgram gl;
        // Location of uViewport, looked up once in Init.
        GLint viewport = -1;
    };
    Program _sprite, _text;
    GLuint _spriteAtlas = 0, _font = 0, _vao = 0, _vertices = 0, _indices = 0;
    int _spritesVersion = -1;
};

} // namespace

Result<std::unique_ptr<UiRenderer>> CreateGlUiRenderer(const Image& fontAtlas) {
    auto renderer = std::make_unique<UiGlRenderer>();
    // On failure the unique_ptr destroys the partly built renderer as the error is returned.
    if (Status ready = renderer->Init(fontAtlas); !ready)
        return ready.Err();
    return std::unique_ptr<UiRenderer>(std::move(renderer));
}

} // namespace Engine
