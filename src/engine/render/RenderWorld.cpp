/*
 * Owns the drawing side of a runtime and turns the registered behaviours and cameras into one
 * frame at a time. Named and character meshes are kept as CPU data and uploaded when first asked
 * for with a renderer present, so a renderer can be dropped or swapped and the handles made again.
 * Behaviours, cameras and static renderers are held as plain pointers, which must be removed
 * before their objects die. Render builds the frame, refreshing the merged static meshes if they
 * are marked dirty, and then hands it to the renderer if there is one.
 */
#include "engine/render/RenderWorld.h"

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBehaviour.h"
#include "engine/render/RenderGather.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/Shapes.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Engine {

namespace {

// Fills the gap with the last element instead of shifting, so the order changes: removing A from
// [A, B, C] leaves [C, B]. An item that is not listed is ignored.
template <class T> void Erase(std::vector<T*>& list, T* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}

} // namespace

// The shapes are stored as CPU data only; nothing is uploaded until a mesh is looked up.
RenderWorld::RenderWorld(std::unique_ptr<Renderer> renderer) : _renderer(std::move(renderer)) {
    AddMesh("box", Shapes::Box({1, 1, 1}));
    AddMesh("sphere", Shapes::Sphere(0.5f, 1));
    AddMesh("cylinder", Shapes::Cylinder(0.5f, 1, 10));
    AddMesh("cone", Shapes::Cone(0.5f, 1, 10));
    AddMesh("capsule", Shapes::Capsule(0.5f, 2, 10));
    AddMesh("plane", Shapes::Plane({1, 1}, 1));
    _frame.meshes.reserve(1024);
    _frame.bones.reserve(1024 * 24);
    _frame.effects.Reserve(4096);
    _frame.shadows.Reserve(512);
}

RenderWorld::~RenderWorld() {
    ReleaseRenderer();
}

RenderWorld& RenderWorld::Install(Runtime& runtime, std::unique_ptr<Renderer> renderer) {
    return runtime.Shared().Add<RenderWorld>(std::move(renderer));
}

// Stops at the first failure but keeps what was loaded before it, so a failed call can leave the
// world partly filled.
Status RenderWorld::LoadContent(const std::filesystem::path& contentDir, const BakeCache& cache) {
    const std::filesystem::path folder = contentDir / "render";
    if (Status loaded = _materials.Load(folder / "materials.json"); !loaded)
        return loaded;
    if (Status loaded = _characters.Load(folder / "characters.json"); !loaded)
        return loaded;
    if (Status loaded = _effects.Load(folder / "effects.json"); !loaded)
        return loaded;
    const std::filesystem::path font = Font::DefaultFile();
    if (font.empty())
        return Error{"/usr/share/fonts/truetype/dejavu", "", "a DejaVu font (package fonts-dejavu-core)", ""};
    return _font.Load(font, cache);
}

// Handles mean something only to the renderer that issued them, so they are blanked along with it.
// The mesh data stays for a later renderer, and a second call returns at once.
void RenderWorld::ReleaseRenderer() {
    if (!_renderer) {
        return;
    }
    for (auto& [name, mesh] : _meshes) {
        mesh.handle = {};
    }
    for (auto& [name, character] : _characterMeshes) {
        character.mesh = {};
        character.farHandle = {};
    }
    _staticBatches.clear();
    _renderer.reset();
}

void RenderWorld::SetRenderer(std::unique_ptr<Renderer> renderer) {
    ReleaseRenderer();
    _renderer = std::move(renderer);
    // The batches were cleared with the old renderer, so the static meshes must be merged and
    // uploaded again.
    _staticDirty = true;
}

const MeshData* RenderWorld::FindMeshData(std::string_view name) {
    const auto it = _meshes.find(name);
    return it == _meshes.end() ? nullptr : &it->second.data;
}

MeshHandle RenderWorld::FindMesh(std::string_view name) {
    const auto it = _meshes.find(name);
    if (it == _meshes.end()) {
        return {};
    }
    // An empty handle means not uploaded yet. Without a renderer it stays empty, and a later call
    // tries again.
    if (!it->second.handle && _renderer) {
        it->second.handle = _renderer->CreateMesh(it->second.data);
    }
    return it->second.handle;
}

void RenderWorld::AddMesh(const std::string& name, MeshData mesh) {
    const auto it = _meshes.find(name);
    // The old upload has to go first, because the assignment below overwrites the stored handle.
    if (it != _meshes.end() && it->second.handle && _renderer) {
        _renderer->DestroyMesh(it->second.handle);
    }
    _meshes[name] = {std::move(mesh), {}};
    // Static batches hold copies of the vertices and may still contain the replaced mesh.
    _staticDirty = true;
}

const CharacterMesh* RenderWorld::FindCharacter(const std::string& name) {
    auto it = _characterMeshes.find(name);
    if (it == _characterMeshes.end()) {
        const CharacterVariant* variant = _characters.Find(name);
        if (variant == nullptr) {
            // Remembering the name limits the log to one line, though the library is still asked
            // on each call.
            if (std::find(_unknownCharacters.begin(), _unknownCharacters.end(), name) ==
                _unknownCharacters.end()) {
                Log::Error("Unknown character variant \"{}\" (see render/characters.json)", name);
                _unknownCharacters.push_back(name);
            }
            return nullptr;
        }
        CharacterMesh built{CharacterModel::Build(*variant),
                            CharacterModel::Build(*variant, CharacterModel::Detail::Far).mesh,
                            {},
                            {}};
        // Map nodes do not move, so pointers returned earlier stay valid as other variants are
        // added.
        it = _characterMeshes.emplace(name, std::move(built)).first;
    }
    // One test covers both details, since they are uploaded together and cleared together.
    if (!it->second.mesh && _renderer) {
        it->second.mesh = _renderer->CreateMesh(it->second.model.mesh);
        it->second.farHandle = _renderer->CreateMesh(it->second.farMesh);
    }
    return &it->second;
}

void RenderWorld::Add(RenderBehaviour& behaviour) {
    _behaviours.push_back(&behaviour);
}
void RenderWorld::Remove(RenderBehaviour& behaviour) {
    Erase(_behaviours, &behaviour);
}
void RenderWorld::AddCamera(SceneCamera& camera) {
    _cameras.push_back(&camera);
}
void RenderWorld::RemoveCamera(SceneCamera& camera) {
    Erase(_cameras, &camera);
}

void RenderWorld::AddStatic(MeshRenderer& renderer) {
    _static.push_back(&renderer);
    _staticDirty = true;
}

void RenderWorld::RemoveStatic(MeshRenderer& renderer) {
    Erase(_static, &renderer);
    _staticDirty = true;
}

// A camera marked main wins at once, even an orthographic one; the first perspective camera is
// only kept in case none is marked. [orthographic, perspective A, main B] gives B, and a lone
// unmarked orthographic camera gives null.
SceneCamera* RenderWorld::MainCamera() const {
    SceneCamera* perspective = nullptr;
    for (SceneCamera* camera : _cameras) {
        if (camera->isMain) {
            return camera;
        }
        if (!camera->orthographic && perspective == nullptr) {
            perspective = camera;
        }
    }
    return perspective;
}

SceneCamera* RenderWorld::InterfaceCamera() const {
    for (SceneCamera* camera : _cameras) {
        if (camera->orthographic) {
            return camera;
        }
    }
    return nullptr;
}

void RenderWorld::RebuildStatic() {
    _staticDirty = false;
    if (_renderer) {
        for (const MeshDraw& batch : _staticBatches) {
            _renderer->DestroyMesh(batch.mesh);
        }
    }
    _staticBatches.clear();
    std::map<std::uint32_t, MeshData> merged;
    for (MeshRenderer* renderer : _static) {
        if (const MeshData* data = FindMeshData(renderer->MeshName())) {
            // Vertices are baked into world space, which is why the batch below has an identity
            // matrix. A renderer that moves afterwards keeps its old place until the next rebuild.
            // Forty renderers sharing two materials end up as two batches.
            merged[renderer->Material().id].Append(*data, renderer->MeshToWorld());
        }
    }
    for (auto& [material, data] : merged) {
        const MeshHandle mesh = _renderer ? _renderer->CreateMesh(data) : MeshHandle{};
        _staticBatches.push_back({mesh, {material}, glm::mat4(1), 0, 0});
    }
}

void RenderWorld::BuildFrame(double time) {
    _frame.Clear();
    SceneCamera* main = MainCamera();
    _frame.camera = main != nullptr ? main->Build(_viewport) : Camera{};
    _frame.camera.SetViewport(_viewport);
    SceneCamera* ui = InterfaceCamera();
    if (ui != nullptr) {
        _frame.uiCamera = ui->Build(_viewport);
    } else {
        // Pixels with the origin at the bottom-left corner.
        _frame.uiCamera.orthographic = true;
        // At 1280x720 the half height is 360 and the centre (640, 360), so the view spans 0 to
        // 1280 and 0 to 720, one unit per pixel.
        _frame.uiCamera.orthographicSize = _viewport.y * 0.5f;
        _frame.uiCamera.nearClip = 0.1f;
        _frame.uiCamera.farClip = 100;
        _frame.uiCamera.SetViewport(_viewport);
        _frame.uiCamera.SetPose({_viewport * 0.5f, -10}, glm::quat(1, 0, 0, 0));
    }
    if (_staticDirty) {
        RebuildStatic();
    }
    _frame.meshes.insert(_frame.meshes.end(), _staticBatches.begin(), _staticBatches.end());
    RenderGather gather(*this, _frame, time);
    // Gather must not add or remove behaviours, since changing the vector would invalidate this
    // loop.
    for (RenderBehaviour* behaviour : _behaviours) {
        behaviour->Gather(gather);
    }
}

void RenderWorld::Render(double time) {
    // Built even without a renderer, so Frame() is still filled in.
    BuildFrame(time);
    if (_renderer) {
        _renderer->Render(_frame);
    }
}

} // namespace Engine
