#pragma once

#include "engine/render/RenderBehaviour.h"
#include "engine/render/RenderHandles.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>

namespace Engine {

/// Draws a named mesh (a unit shape scaled by the object, or a mesh added to the render world)
/// with a material. A static renderer is merged with the other static ones of its material into
/// one draw; it must not move while enabled.
class MeshRenderer : public RenderBehaviour {
public:
    MeshRenderer(std::string mesh, std::string material, bool isStatic = false);

    glm::vec3 size{
        1}; ///< Scale of the mesh within the object (a unit box of size 2 is 2 m wide). [Limit: > 0]
    glm::vec3 center{0}; ///< Offset of the mesh from the object's origin, in the object's space.

    /// The mesh's placement in the world: the object's, then center and size.
    glm::mat4 MeshToWorld() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Gather(RenderGather& gather) override;

    const std::string& MeshName() const { return _meshName; }
    bool IsStatic() const { return _static; }
    MaterialHandle Material() const { return _material; }
    /// Makes `material` the shared material (the same handle may serve many renderers).
    void SetMaterial(MaterialHandle material);

private:
    std::string _meshName;
    std::string _materialName;
    bool _static;
    MeshHandle _mesh;
    MaterialHandle _material;
    float _radius = 1; ///< Bounding radius of the unscaled mesh, metres.
};

} // namespace Engine
