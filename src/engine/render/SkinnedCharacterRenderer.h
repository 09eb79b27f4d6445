#pragma once

#include "engine/render/RenderBehaviour.h"
#include "engine/render/RenderHandles.h"
#include "engine/render/Skeleton.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace Engine {

struct CharacterMesh;

/// Draws a character variant skinned to its skeleton in one draw call. On waking it makes one
/// child object per bone, nested as the skeleton is and named after the bones ("Hips", ...),
/// in rest pose; animation turns those objects and the mesh follows. A soft shadow lies under it.
class SkinnedCharacterRenderer : public RenderBehaviour {
public:
    explicit SkinnedCharacterRenderer(std::string variant);

    void Awake() override;
    void Gather(RenderGather& gather) override;
    /// Finds the variant and makes the bone objects, once.
    void Prepare() override;

    const std::string& Variant() const { return _variant; }
    /// The material of the tinted (team) parts; the default white tints nothing.
    MaterialHandle Material() const { return _material; }
    void SetMaterial(MaterialHandle material) { _material = material; }
    /// The bone object called `name` ("Hips", "LeftHand", "MountBody", ...), or nullptr.
    SceneObject* Bone(std::string_view name) const;
    SceneObject* Bone(HumanBone bone) const;
    std::size_t BoneCount() const { return _bones.size(); }

    bool castShadow = true; ///< Draws the soft shadow under the character.
    float farDistance =
        14; ///< Beyond this many metres (times the character's size) the coarser mesh is drawn. [Limit: >= 0]
    std::string materialName; ///< Material looked up on waking when set (content gives names).
    /// When set, culling and the shadow follow this bone's ground point instead of the root's,
    /// for bodies whose bones leave the root behind (rag-dolls in flight).
    ObjectRef followBone;

private:
    std::string _variant;
    MaterialHandle _material;
    const CharacterMesh* _mesh = nullptr;
    std::vector<ObjectRef> _bones;
    std::vector<glm::mat4> _pose; ///< Reused model-space bone matrices.
    bool _prepared = false;
};

} // namespace Engine
