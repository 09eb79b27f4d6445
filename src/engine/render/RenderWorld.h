#pragma once

#include "engine/render/CharacterModel.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleEffectDef.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"

#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class MeshRenderer;
class RenderBehaviour;
class Runtime;
class SceneCamera;

/// A character variant ready to draw: its model and the uploaded meshes of both details.
struct CharacterMesh {
    CharacterModel model;
    MeshData farMesh; ///< The coarser cut, same skeleton.
    MeshHandle mesh;
    MeshHandle farHandle;
};

/// The rendering side of the runtime: content (materials, characters, effects, font), meshes,
/// the behaviours that draw and the cameras, and the frame built from them. It lives as a
/// feature of the persistent scene, so every scene's behaviours find it.
class RenderWorld {
public:
    explicit RenderWorld(std::unique_ptr<Renderer> renderer);
    ~RenderWorld();
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    /// Creates the render world of `runtime` with `renderer`.
    static RenderWorld& Install(Runtime& runtime, std::unique_ptr<Renderer> renderer);

    /// Loads render/materials.json, render/characters.json and render/effects.json under
    /// `contentDir` and the font (its atlas kept in `cache`), or names the first fault.
    Status LoadContent(const std::filesystem::path& contentDir, const BakeCache& cache = {});

    MaterialLibrary& Materials() { return _materials; }
    const MaterialLibrary& Materials() const { return _materials; }
    const CharacterLibrary& Characters() const { return _characters; }
    const ParticleEffectLibrary& Effects() const { return _effects; }
    const Font& GetFont() const { return _font; }
    Lighting& GetLighting() { return _frame.lighting; }
    /// Frees the GPU side; call before the GL context goes (frames then draw nothing).
    void ReleaseRenderer();
    /// Draws with `renderer` from now on (a GL renderer needs the materials and font loaded first).
    void SetRenderer(std::unique_ptr<Renderer> renderer);
    Renderer* GetRenderer() const { return _renderer.get(); }

    /// A unit shape ("box", "sphere", "cylinder", "cone", "capsule", "plane") or a mesh added
    /// with AddMesh; the CPU data, or nullptr for an unknown name.
    const MeshData* FindMeshData(std::string_view name);
    /// The uploaded mesh called `name`; empty for an unknown name.
    MeshHandle FindMesh(std::string_view name);
    /// Adds (or replaces) a named mesh, such as a level's terrain.
    void AddMesh(const std::string& name, MeshData mesh);
    /// The character variant `name`, built on first use; nullptr (logged once) when unknown.
    const CharacterMesh* FindCharacter(const std::string& name);

    /// Height of the ground under (x, z), for shadows; 0 unless a level sets it.
    float GroundHeight(float x, float z) const { return _groundHeight ? _groundHeight(x, z) : 0.0f; }
    void SetGroundHeight(std::function<float(float, float)> height) { _groundHeight = std::move(height); }

    void Add(RenderBehaviour& behaviour);
    void Remove(RenderBehaviour& behaviour);
    void AddCamera(SceneCamera& camera);
    void RemoveCamera(SceneCamera& camera);
    /// Static mesh renderers are merged into one mesh per material, rebuilt when the set changes.
    void AddStatic(MeshRenderer& renderer);
    void RemoveStatic(MeshRenderer& renderer);

    /// The level's camera: the first enabled camera marked main, else the first perspective one.
    SceneCamera* MainCamera() const;
    /// The interface camera: the first orthographic camera, if any.
    SceneCamera* InterfaceCamera() const;
    /// Size of the drawing surface in pixels (1280x720 until a window says otherwise).
    glm::vec2 Viewport() const { return _viewport; }
    void SetViewport(glm::vec2 viewport) { _viewport = glm::max(viewport, glm::vec2(1)); }

    /// Gathers every listed behaviour into the frame, seen from the main camera at clock `time`.
    void BuildFrame(double time);
    /// Builds the frame and draws it.
    void Render(double time);
    const RenderFrame& Frame() const { return _frame; }
    std::size_t BehaviourCount() const { return _behaviours.size(); }
    std::size_t StaticBatchCount() const { return _staticBatches.size(); }

private:
    void RebuildStatic();

    std::unique_ptr<Renderer> _renderer;
    MaterialLibrary _materials;
    CharacterLibrary _characters;
    ParticleEffectLibrary _effects;
    Font _font;
    struct NamedMesh {
        MeshData data;
        MeshHandle handle;
    };
    std::map<std::string, NamedMesh, std::less<>> _meshes;
    std::map<std::string, CharacterMesh, std::less<>> _characterMeshes;
    std::vector<std::string> _unknownCharacters;
    std::function<float(float, float)> _groundHeight;
    std::vector<RenderBehaviour*> _behaviours;
    std::vector<SceneCamera*> _cameras;
    std::vector<MeshRenderer*> _static;
    std::vector<MeshDraw> _staticBatches;
    bool _staticDirty = false;
    glm::vec2 _viewport{1280, 720};
    RenderFrame _frame;
};

} // namespace Engine
