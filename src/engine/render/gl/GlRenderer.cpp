/*
 * Draws whole frames with OpenGL: meshes, then the sky, then blended quads for shadows, effects,
 * world text and the interface. CreateGlRenderer makes the renderer and runs Init, which builds
 * the programs and the shared buffers, before handing it out. Meshes are uploaded ahead of drawing
 * through CreateMesh and named by handle, while a material's texture is uploaded by the first draw
 * that needs it. Render runs its passes in a fixed order and they share GL state: later passes
 * rely on depth, culling and texture unit settings that earlier ones left. The calls need a
 * current GL context.
 */
#include "engine/render/EffectsAtlas.h"
#include "engine/render/FaceNormals.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skeleton.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlTexture.h"

#include <algorithm>
#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>
#include <vector>

namespace Engine {

namespace {

struct GlMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    glm::vec3 centre{0}; ///< The middle of the mesh's bounds, in its own space.
};

/// A variant of the lit shader and where its uniforms are.
struct LitProgram {
    GlProgram program;
    // Not every variant has every uniform: uBones exists only with SKINNED and uTexture only with
    // TEXTURED. GL's location for a missing uniform is -1, which the glUniform calls ignore, so
    // one drawing path can set them all.
    GLint viewProj, model, bones, color, texture, tiling, gray, unlit, toLight, lightColor, skyAmbient,
        groundAmbient, fogColor, fog, eye;
    void FindUniforms() {
        const GlProgram& p = program;
        viewProj = p.Uniform("uViewProj");
        model = p.Uniform("uModel");
        bones = p.Uniform("uBones");
        color = p.Uniform("uColor");
        texture = p.Uniform("uTexture");
        tiling = p.Uniform("uTiling");
        gray = p.Uniform("uGray");
        unlit = p.Uniform("uUnlit");
        toLight = p.Uniform("uToLight");
        lightColor = p.Uniform("uLightColor");
        skyAmbient = p.Uniform("uSkyAmbient");
        groundAmbient = p.Uniform("uGroundAmbient");
        fogColor = p.Uniform("uFogColor");
        fog = p.Uniform("uFog");
        eye = p.Uniform("uEye");
    }
};

/// The oldest GL error since the last check, as the error of `where`.
Status CheckGl(const char* where, const char* expected) {
    // GL keeps an error until it is asked for, so the one found here may come from a much earlier
    // call than the step that `where` names. GL_INVALID_OPERATION, for instance, reads "GL error
    // 0x502".
    if (const GLenum code = glGetError(); code != GL_NO_ERROR)
        return Error{"", where, expected, fmt::format("GL error 0x{:x}", code)};
    return {};
}

class GlRenderer final : public Renderer {
public:
    GlRenderer(const MaterialLibrary& materials) : _materials(materials) {}
    ~GlRenderer() override;

    Status Init(const Font& font);
    MeshHandle CreateMesh(const MeshData& mesh) override;
    void DestroyMesh(MeshHandle mesh) override;
    void Render(const RenderFrame& frame) override;
    Result<Image> ReadPixels() override;
    // Blocks until GL has completed every command issued so far.
    void Finish() override { glFinish(); }
    RenderStats Stats() const override { return _stats; }

private:
    void DrawSky(const Lighting& lighting);
    void DrawMeshes(const RenderFrame& frame);
    void BindMaterial(const LitProgram& lit, const Material& material);
    void DrawQuads(const EffectBatch& batch, const glm::mat4& viewProj, GLuint texture, bool text);
    GLuint Texture(TextureHandle handle);

    // Held by reference and read during every frame, so the library must outlive the renderer.
    const MaterialLibrary& _materials;
    /// The lit shader's variants, at index 2 * skinned + textured.
    LitProgram _lit[4]{};
    GlProgram _sprite, _text, _sky;
    GLint _spriteViewProj = -1, _spriteTexture = -1, _textViewProj = -1, _textTexture = -1, _textOutline = -1;
    GLint _skyTop = -1, _skyHorizon = -1;
    std::unordered_map<std::uint32_t, GlMesh> _meshes;
    // The last id given out. Ids count up from 1 and are not reused after DestroyMesh, so a stale
    // handle finds nothing, and 0 can mean "no mesh" in DrawMeshes.
    std::uint32_t _lastMesh = 0;
    std::unordered_map<std::uint32_t, GLuint> _textures;
    GLuint _white = 0, _atlas = 0, _font = 0;
    GLuint _emptyVao = 0, _quadVao = 0, _quadVertices = 0, _quadIndices = 0;
    // How many quads the index buffer covers; it only grows.
    std::size_t _quadCapacity = 0;
    // One entry of the sorted draw list. The pointers lead into the frame's mesh list and into
    // _meshes, so they hold only during the DrawMeshes call that filled them.
    struct OrderedDraw {
        bool skinned;
        bool textured;
        float distance2; ///< From the eye to the middle of the draw's bounds, squared.
        const MeshDraw* draw;
        const GlMesh* mesh;
    };
    // A member rather than a local, so that its storage is reused from frame to frame.
    std::vector<OrderedDraw> _order;
    glm::ivec2 _lastViewport{0};
    RenderStats _stats;
};

// Frees the GL objects, so the context must still be current. It also runs after an Init that
// stopped early: names that are still 0 are ignored by GL's delete calls.
GlRenderer::~GlRenderer() {
    for (auto& [id, mesh] : _meshes) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
    }
    for (auto& [id, texture] : _textures) {
        // Handles without an image are stored with the name of _white, which can thus be deleted
        // here and again below; GL ignores names that no longer exist.
        glDeleteTextures(1, &texture);
    }
    const GLuint textures[] = {_white, _atlas, _font};
    glDeleteTextures(3, textures);
    const GLuint arrays[] = {_emptyVao, _quadVao};
    glDeleteVertexArrays(2, arrays);
    const GLuint buffers[] = {_quadVertices, _quadIndices};
    glDeleteBuffers(2, buffers);
}

Status GlRenderer::Init(const Font& font) {
    const struct {
        const char* name;
        // A reference, so that building through the const loop variable below fills the renderer's
        // own program.
        GlProgram& program;
        const char* vertex;
        const char* fragment;
        const char* defines;
        const char* library = "";
    } programs[] = {
        {"lit", _lit[0].program, GlShaders::kLitVertex, GlShaders::kLitFragment, ""},
        {"textured lit", _lit[1].program, GlShaders::kLitVertex, GlShaders::kLitFragment,
         "#define TEXTURED 1\n"},
        {"skinned", _lit[2].program, GlShaders::kLitVertex, GlShaders::kLitFragment, "#define SKINNED 1\n"},
        {"textured skinned", _lit[3].program, GlShaders::kLitVertex, GlShaders::kLitFragment,
         "#define SKINNED 1\n#define TEXTURED 1\n"},
        {"sprite", _sprite, GlShaders::kSpriteVertex, GlShaders::kSpriteFragment, ""},
        {"text", _text, GlShaders::kSpriteVertex, GlShaders::kTextFragment, "", GlShaders::kDistanceText},
        {"sky", _sky, GlShaders::kSkyVertex, GlShaders::kSkyFragment, ""},
    };
    for (const auto& p : programs)
        if (Status built = p.program.Build(p.name, p.vertex, p.fragment, p.defines, p.library); !built)
            return built;
    for (LitProgram& lit : _lit)
        lit.FindUniforms();
    _spriteViewProj = _sprite.Uniform("uViewProj");
    _spriteTexture = _sprite.Uniform("uTexture");
    _textViewProj = _text.Uniform("uViewProj");
    _textTexture = _text.Uniform("uTexture");
    _textOutline = _text.Uniform("uOutline");
    _skyTop = _sky.Uniform("uTop");
    _skyHorizon = _sky.Uniform("uHorizon");

    // White leaves a colour unchanged when multiplied, so this stands in wherever a material has
    // no image.
    _white = UploadTexture(Image::Filled(2, 2, {255, 255, 255, 255}), true, true);
    _atlas = UploadTexture(MakeEffectsAtlas(), false, false);
    // Without a loaded font the red channel, which the text shader reads as distance, is 0. That
    // lies below both the glyph's edge at 0.5 and the outline's at 0.34, so text draws nothing
    // instead of solid blocks.
    _font =
        UploadTexture(font.Loaded() ? font.Atlas() : Image::Filled(2, 2, {0, 255, 255, 255}), false, false);

    // The sky takes no vertex attributes, but a core profile still refuses to draw without a
    // vertex array bound.
    glGenVertexArrays(1, &_emptyVao);
    glGenVertexArrays(1, &_quadVao);
    glGenBuffers(1, &_quadVertices);
    glGenBuffers(1, &_quadIndices);
    // The vertex array records the attribute layout, the vertex buffer each attribute reads and
    // the index buffer, so DrawQuads only has to bind it and refill the buffers.
    glBindVertexArray(_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVertices);
    const auto stride = static_cast<GLsizei>(sizeof(EffectVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(EffectVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(EffectVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIndices);
    // Unbound first of all, so that a later index buffer binding cannot replace the one recorded
    // above.
    glBindVertexArray(0);
    return CheckGl("the renderer's setup", "buffers and textures made without a GL error");
}

// Uploads a copy whose triangles carry the face normal on their last corner, the one the shader's
// flat outputs are taken from. The attribute numbers below must match the layout locations in
// kLitVertex.
MeshHandle GlRenderer::CreateMesh(const MeshData& shape) {
    const MeshData data = WithFaceNormalsOnLastCorners(shape);
    GlMesh mesh;
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vertexBuffer);
    glGenBuffers(1, &mesh.indexBuffer);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    auto attribute = [&](GLuint index, GLint size, GLenum type, GLboolean normalized, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, type, normalized, stride, reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, position));
    attribute(1, 3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, normal));
    // Normalized: the bytes 0 to 255 reach the shader as 0.0 to 1.0.
    attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(MeshVertex, color));
    attribute(3, 2, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, uv));
    attribute(4, 1, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, bone));
    // Must happen while the mesh's vertex array is bound, as that is what remembers the index
    // buffer for glDrawElements.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    // A mesh without vertices has no first position to start from and keeps its centre at the
    // origin.
    if (!data.vertices.empty()) {
        glm::vec3 low = data.vertices.front().position, high = low;
        for (const MeshVertex& vertex : data.vertices) {
            // The middle of the box, not the mean of the vertices, so densely modelled parts do
            // not pull it: x from -1 to 3 gives 1.
            low = glm::min(low, vertex.position);
            high = glm::max(high, vertex.position);
        }
        mesh.centre = (low + high) * 0.5f;
    }
    _meshes[++_lastMesh] = mesh;
    return {_lastMesh};
}

void GlRenderer::DestroyMesh(MeshHandle handle) {
    const auto it = _meshes.find(handle.id);
    // An unknown or already destroyed handle is ignored.
    if (it == _meshes.end()) {
        return;
    }
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vertexBuffer);
    glDeleteBuffers(1, &it->second.indexBuffer);
    _meshes.erase(it);
}

// Finds the GL texture of a handle, uploading it on first use. The result is kept per handle, so
// the library's image is read once and later changes to it do not reach GL.
GLuint GlRenderer::Texture(TextureHandle handle) {
    if (!handle) {
        return _white;
    }
    const auto it = _textures.find(handle.id);
    if (it != _textures.end()) {
        return it->second;
    }
    const Image* image = _materials.GetTexture(handle);
    // A missing image is remembered as white too, which saves asking the library again on each
    // draw.
    const GLuint texture = image != nullptr ? UploadTexture(*image, true, true) : _white;
    _textures[handle.id] = texture;
    return texture;
}

// The uniforms go to the program in use, so the caller must have activated the one that `u`
// describes.
void GlRenderer::BindMaterial(const LitProgram& u, const Material& material) {
    glUniform4fv(u.color, 1, glm::value_ptr(material.color));
    glUniform2fv(u.tiling, 1, glm::value_ptr(material.tiling));
    glUniform1f(u.gray, material.grayscale ? 1.0f : 0.0f);
    glUniform1f(u.unlit, material.unlit ? 1.0f : 0.0f);
    // Texture may upload, which binds the new texture itself; it runs before this call, so the
    // right one ends up bound either way.
    glBindTexture(GL_TEXTURE_2D, Texture(material.texture));
}

void GlRenderer::DrawSky(const Lighting& lighting) {
    // After the opaque meshes, at the far plane: only the pixels nothing covers are shaded.
    glEnable(GL_DEPTH_TEST);
    // The sky's depth is exactly 1.0, the value the depth buffer is cleared to, so GL_LESS would
    // reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    _sky.Use();
    glUniform3fv(_skyTop, 1, glm::value_ptr(lighting.skyTop));
    glUniform3fv(_skyHorizon, 1, glm::value_ptr(lighting.skyHorizon));
    glBindVertexArray(_emptyVao);
    // The vertex shader makes the corners (-1,-1), (3,-1) and (-1,3) from the vertex index: one
    // triangle that covers the whole screen.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.drawCalls;
    _stats.triangles += 1;
}

void GlRenderer::DrawMeshes(const RenderFrame& frame) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // The content's axes are the mirror of GL's, which turns counter-clockwise faces clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    // Opaque draws go front to back, so that the depth test spares the lit shader the pixels that nearer
    // things already cover: the characters (skinned) first, as they stand in front of the level's
    // static meshes, each group nearest first. The distance is taken to the middle of a draw's bounds, not
    // to its origin: the level's static meshes are merged into one draw per material, all at the level's
    // origin, and the ground's layers (a field on the land, a path on the field) only spare the pixels
    // under them when the upper layer's draw, whose middle is nearer, goes first.
    const glm::vec3 eye = frame.camera.Position();
    _order.clear();
    for (const MeshDraw& draw : frame.meshes) {
        // A draw whose mesh is unknown or destroyed is skipped without a message.
        if (const auto found = _meshes.find(draw.mesh.id); found != _meshes.end()) {
            // Squared distance sorts the same as distance and needs no root: an offset of (3,-4,0)
            // gives 25.
            const glm::vec3 offset = glm::vec3(draw.model * glm::vec4(found->second.centre, 1)) - eye;
            // Decided by the handle alone: a handle whose image is missing still takes the
            // textured variant and samples white.
            const bool textured = static_cast<bool>(_materials.Get(draw.material).texture);
            _order.push_back({draw.boneCount > 0, textured, glm::dot(offset, offset), &draw, &found->second});
        }
    }
    std::sort(_order.begin(), _order.end(), [](const OrderedDraw& a, const OrderedDraw& b) {
        if (a.skinned != b.skinned)
            return a.skinned;
        return a.distance2 < b.distance2;
    });

    const glm::mat4 viewProj = frame.camera.ViewProjection();
    const Lighting& l = frame.lighting;
    // The shader wants the direction toward the light, of length one: (0,-2,0) becomes (0,1,0).
    // The light's direction must not be zero, as it could not be normalized.
    const glm::vec3 toLight = -glm::normalize(l.direction);
    // The shader divides by end minus start. With both at 50 the end becomes 50.01, a sharp fog
    // edge rather than a division by zero.
    const glm::vec2 fog{l.fogStart, std::max(l.fogEnd, l.fogStart + 0.01f)};
    const LitProgram* current = nullptr;
    // Marks "nothing bound yet", so no real material may use this value: its first draw would skip
    // BindMaterial.
    MaterialHandle boundMaterial{0xffffffffu};
    std::uint32_t boundMesh = 0;
    glActiveTexture(GL_TEXTURE0);
    for (const auto& [skinned, textured, distance2, draw, mesh] : _order) {
        const LitProgram* u = &_lit[(skinned ? 2 : 0) + (textured ? 1 : 0)];
        if (u != current) {
            u->program.Use();
            current = u;
            glUniformMatrix4fv(u->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform1i(u->texture, 0);
            glUniform3fv(u->toLight, 1, glm::value_ptr(toLight));
            glUniform3fv(u->lightColor, 1, glm::value_ptr(l.color));
            glUniform3fv(u->skyAmbient, 1, glm::value_ptr(l.skyAmbient));
            glUniform3fv(u->groundAmbient, 1, glm::value_ptr(l.groundAmbient));
            // Fog shares the horizon's colour, so distant meshes fade into the lower sky.
            glUniform3fv(u->fogColor, 1, glm::value_ptr(l.skyHorizon));
            glUniform2fv(u->fog, 1, glm::value_ptr(fog));
            glUniform3fv(u->eye, 1, glm::value_ptr(eye));
            // Uniform values belong to a program, so after a switch the material has to be set
            // again even if it is the same one.
            boundMaterial = MaterialHandle{0xffffffffu};
        }
        if (draw->material != boundMaterial) {
            BindMaterial(*u, _materials.Get(draw->material));
            boundMaterial = draw->material;
        }
        glUniformMatrix4fv(u->model, 1, GL_FALSE, glm::value_ptr(draw->model));
        if (skinned) {
            // The draw's bones lie in a row in the frame's shared list from firstBone on; those
            // beyond kMaxBones are left out.
            const auto count =
                static_cast<GLsizei>(std::min<std::uint32_t>(draw->boneCount, Skeleton::kMaxBones));
            glUniformMatrix4fv(u->bones, count, GL_FALSE, glm::value_ptr(frame.bones[draw->firstBone]));
        }
        if (draw->mesh.id != boundMesh) {
            glBindVertexArray(mesh->vao);
            boundMesh = draw->mesh.id;
        }
        glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++_stats.drawCalls;
        _stats.triangles += mesh->indexCount / 3;
    }
    // The sky's triangle runs counter-clockwise, which GL_CW makes a back face, so culling left on
    // would remove it. The quads are drawn from both sides as well.
    glDisable(GL_CULL_FACE);
}

// Draws a batch in one call. It selects no texture unit but relies on unit 0, made active by
// DrawMeshes, and leaves blending and depth state to Render.
void GlRenderer::DrawQuads(const EffectBatch& batch, const glm::mat4& viewProj, GLuint texture, bool text) {
    const std::size_t quads = batch.QuadCount();
    if (quads == 0) {
        return;
    }
    glBindVertexArray(_quadVao);
    if (quads > _quadCapacity) {
        // At least doubling keeps rebuilds rare: going from 100 quads to 101 makes room for 200.
        _quadCapacity = std::max(quads, _quadCapacity * 2);
        std::vector<std::uint32_t> indices;
        indices.reserve(_quadCapacity * 6);
        for (std::uint32_t q = 0; q < _quadCapacity; ++q) {
            const std::uint32_t v = q * 4;
            // Two triangles share the diagonal from the first to the third corner; quad 1 gives 4,
            // 5, 6 and 4, 6, 7. The pattern does not depend on the batch, so all batches share it.
            indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, _quadVertices);
    // Every batch replaces the contents of this one buffer; GL keeps the old data alive for draws
    // already issued.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.Vertices().size() * sizeof(EffectVertex)),
                 batch.Vertices().data(), GL_STREAM_DRAW);
    if (text) {
        _text.Use();
        glUniformMatrix4fv(_textViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform1i(_textTexture, 0);
        // The outline's colour and alpha. The shader also scales it by the text's own alpha, so
        // both fade together.
        glUniform4f(_textOutline, 0.08f, 0.1f, 0.16f, 0.9f);
    } else {
        _sprite.Use();
        glUniformMatrix4fv(_spriteViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform1i(_spriteTexture, 0);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++_stats.drawCalls;
    _stats.triangles += static_cast<std::int64_t>(quads * 2);
}

void GlRenderer::Render(const RenderFrame& frame) {
    // Counts start over, so Stats describes the latest frame only.
    _stats = {};
    const glm::ivec2 viewport = glm::ivec2(frame.camera.Viewport());
    _lastViewport = viewport;
    glViewport(0, 0, viewport.x, viewport.y);
    // glClear obeys the depth mask, so with writing off the old depths would stay.
    glDepthMask(GL_TRUE);
    glClearColor(frame.lighting.skyHorizon.r, frame.lighting.skyHorizon.g, frame.lighting.skyHorizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawMeshes(frame);
    DrawSky(frame.lighting);

    const glm::mat4 viewProj = frame.camera.ViewProjection();
    glEnable(GL_BLEND);
    // Colours arrive already multiplied by their alpha: (0.5, 0, 0) at alpha 0.5 over white gives
    // (1, 0.5, 0.5), while alpha 0 purely adds light.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test stays on, so meshes hide the quads behind them, but quads write no depth and
    // cannot cut holes in each other.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the shadows slightly toward the eye, so that they win the depth test against the
    // ground they lie on instead of flickering with it.
    glPolygonOffset(-1, -4);
    DrawQuads(frame.shadows, viewProj, _atlas, false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    DrawQuads(frame.effects, viewProj, _atlas, false);
    DrawQuads(frame.worldText, viewProj, _font, true);

    // The interface covers the world whatever its depth, so from here on the call order alone
    // decides what is on top: text over sprites.
    glDisable(GL_DEPTH_TEST);
    const glm::mat4 ui = frame.uiCamera.ViewProjection();
    DrawQuads(frame.uiSprites, ui, _atlas, false);
    DrawQuads(frame.uiText, ui, _font, true);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

Result<Image> GlRenderer::ReadPixels() {
    if (_lastViewport.x <= 0 || _lastViewport.y <= 0)
        return Error{"", "the frame", "a drawn image", "none: no frame has been rendered yet"};
    Image out = Image::Filled(_lastViewport.x, _lastViewport.y, {0, 0, 0, 255});
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    // GL returns the bottom row first.
    out.FlipVertically();
    for (std::size_t i = 3; i < out.pixels.size(); i += 4) {
        out.pixels[i] = 255; // the back buffer's alpha holds blending leftovers
    }
    if (Status read = CheckGl("the frame", "an image read back without a GL error"); !read)
        return read.Err();
    return out;
}

} // namespace

// The renderer keeps `materials` but uses `font` only during Init. If Init fails, the half-built
// renderer is destroyed here and only the error goes out.
Result<std::unique_ptr<Renderer>> CreateGlRenderer(const MaterialLibrary& materials, const Font& font) {
    auto renderer = std::make_unique<GlRenderer>(materials);
    if (Status ready = renderer->Init(font); !ready)
        return ready.Err();
    return std::unique_ptr<Renderer>(std::move(renderer));
}

} // namespace Engine
