/*
 * Builds one scene object per bone when prepared, then turns those objects' current local
 * transforms into skinning matrices each time it gathers. Prepare must find the variant first,
 * since Gather adds nothing without it. The bone list, the pose buffer and the skeleton share one
 * index order, which ties an object to its matrix.
 */
#include "engine/render/SkinnedCharacterRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/RenderGather.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

SkinnedCharacterRenderer::SkinnedCharacterRenderer(std::string variant) : _variant(std::move(variant)) {}

void SkinnedCharacterRenderer::Awake() {
    Prepare();
}

void SkinnedCharacterRenderer::Prepare() {
    if (_prepared) {
        return;
    }
    // Set before the lookup, so a missing world or unknown variant is not tried again and the bone
    // list stays empty.
    _prepared = true;
    RenderWorld* world = World();
    if (world == nullptr || (_mesh = world->FindCharacter(_variant)) == nullptr) {
        return;
    }
    if (!materialName.empty()) {
        _material = world->Materials().Find(materialName);
        if (!_material) {
            Log::Error("Character renderer on \"{}\": unknown material \"{}\"", Object().Name(),
                       materialName);
        }
    }
    const Skeleton& skeleton = _mesh->model.skeleton;
    _bones.clear();
    // Parents come before children in the skeleton, so the parent's object is already in the list
    // when a child asks for it.
    for (const SkeletonBone& bone : skeleton.bones) {
        SceneObject* parent =
            bone.parent >= 0 ? _bones[static_cast<std::size_t>(bone.parent)].Get() : &Object();
        SceneObject& object = Object().GetScene().CreateObject(bone.name, parent);
        object.SetLocalPosition(bone.localPosition);
        object.SetLocalRotation(bone.localRotation);
        _bones.emplace_back(&object);
    }
    _pose.resize(_bones.size());
}

SceneObject* SkinnedCharacterRenderer::Bone(std::string_view name) const {
    for (const ObjectRef& bone : _bones) {
        if (SceneObject* object = bone.Get(); object != nullptr && object->Name() == name) {
            return object;
        }
    }
    return nullptr;
}

SceneObject* SkinnedCharacterRenderer::Bone(HumanBone bone) const {
    const auto index = static_cast<std::size_t>(bone);
    return index < _bones.size() ? _bones[index].Get() : nullptr;
}

void SkinnedCharacterRenderer::Gather(RenderGather& gather) {
    if (_mesh == nullptr) {
        return;
    }
    const glm::mat4 model = Object().LocalToWorld();
    const float restHeight = _mesh->model.skeleton.bones[0].localPosition.y;
    // The length of the y axis is the object's world scale along y, so a scaled character gets a
    // matching shadow, culling sphere and detail distance.
    const float size = glm::length(glm::vec3(model[1])) * restHeight * 2.4f;
    glm::vec3 position{model[3]};
    if (const SceneObject* bone = followBone.Get())
        position = bone->Position() - glm::vec3(0, size / 2.4f, 0);
    // Comes before the visibility test, so the shadow is added even when the body is culled.
    if (castShadow) {
        BlobShadow::Draw(gather, position, 0.3f * size, 1);
    }
    if (!gather.Visible(position + glm::vec3(0, size * 0.5f, 0), size * 1.2f)) {
        return;
    }
    const CharacterMesh& meshes = *gather.World().FindCharacter(_variant);
    // The switch distance grows with size: with farDistance 14, a size of 1.87 switches at 14 m
    // and 3.74 at 28 m.
    const bool far = glm::distance(gather.Eye(), position) > farDistance * size / 1.87f;
    const MeshHandle mesh = far ? meshes.farHandle : meshes.mesh;
    const Skeleton& skeleton = _mesh->model.skeleton;
    RenderFrame& frame = gather.Frame();
    const auto first = static_cast<std::uint32_t>(frame.bones.size());
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        const SceneObject* bone = _bones[i].Get();
        // A bone without an object keeps the identity, so the matrix count still matches the
        // skeleton.
        glm::mat4 local(1);
        if (bone != nullptr) {
            local = glm::translate(glm::mat4(1), bone->LocalPosition()) *
                    glm::mat4_cast(bone->LocalRotation()) * glm::scale(glm::mat4(1), bone->LocalScale());
        }
        const int parent = skeleton.bones[i].parent;
        _pose[i] = parent >= 0 ? _pose[static_cast<std::size_t>(parent)] * local : local;
        frame.bones.push_back(_pose[i] * _mesh->model.inverseRest[i]);
    }
    frame.meshes.push_back({mesh, _material, model, first, static_cast<std::uint32_t>(_bones.size())});
}

} // namespace Engine
