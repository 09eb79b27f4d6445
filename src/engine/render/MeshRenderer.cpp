/*
 * Places a named mesh in the world and gets it drawn by one of two routes. Awake resolves the
 * names against the render world. Enabling then either hands a static renderer to AddStatic or
 * lists it through RenderBehaviour, so that Gather can add a draw whenever its bounding sphere is
 * visible. Disabling has to take the same branch as enabling.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/RenderGather.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

MeshRenderer::MeshRenderer(std::string mesh, std::string material, bool isStatic)
    : _meshName(std::move(mesh)), _materialName(std::move(material)), _static(isStatic) {}

void MeshRenderer::Awake() {
    RenderWorld* world = World();
    if (world == nullptr) {
        return;
    }
    // The radius reaches from the mesh's own origin, not its middle, to the farthest vertex,
    // because Gather centres the sphere on the model's translation.
    if (const MeshData* data = world->FindMeshData(_meshName)) {
        float radius = 0;
        for (const MeshVertex& v : data->vertices) {
            radius = std::max(radius, glm::length(v.position));
        }
        _radius = radius;
    } else {
        Log::Error("Mesh renderer on \"{}\": unknown mesh \"{}\"", Object().Name(), _meshName);
    }
    _material = world->Materials().Find(_materialName);
    if (!_material && !_materialName.empty()) {
        Log::Error("Mesh renderer on \"{}\": unknown material \"{}\"", Object().Name(), _materialName);
    }
}

void MeshRenderer::OnEnable() {
    if (RenderWorld* world = World(); world != nullptr && _static) {
        world->AddStatic(*this);
        return;
    }
    RenderBehaviour::OnEnable();
}

void MeshRenderer::OnDisable() {
    if (RenderWorld* world = World(); world != nullptr && _static) {
        world->RemoveStatic(*this);
        return;
    }
    RenderBehaviour::OnDisable();
}

void MeshRenderer::SetMaterial(MaterialHandle material) {
    _material = material;
    if (_static) {
        // Removing and adding again registers the renderer under its new material. While it is
        // disabled nothing is registered, and OnEnable adds it later.
        if (RenderWorld* world = World(); world != nullptr && IsActiveAndEnabled()) {
            world->RemoveStatic(*this);
            world->AddStatic(*this);
        }
    }
}

glm::mat4 MeshRenderer::MeshToWorld() const {
    return Object().LocalToWorld() * glm::translate(glm::mat4(1), center) * glm::scale(glm::mat4(1), size);
}

void MeshRenderer::Gather(RenderGather& gather) {
    if (!_mesh) {
        _mesh = gather.World().FindMesh(_meshName);
        if (!_mesh) {
            return;
        }
    }
    const glm::mat4 model = MeshToWorld();
    // The longest axis column scales the radius: with an unscaled object and size (1, 3, 1) the
    // factor is 3.
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    if (gather.Visible(glm::vec3(model[3]), _radius * scale)) {
        gather.Frame().meshes.push_back({_mesh, _material, model, 0, 0});
    }
}

} // namespace Engine
