#pragma once

#include "engine/physics/TriangleMesh.h"
#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>
#include <memory>

namespace Engine {

class PhysicsWorld;

/// A collision shape on a scene object, in the object's local space and scaled by its world scale.
/// It takes part in its scene's physics while it is enabled and its object is active; its layer is
/// its object's layer. Without a Rigidbody on its object it is static and follows the object.
class Collider : public Behaviour {
public:
    enum class Shape { Box, Sphere, Capsule, Mesh };

    Collider() = default;
    ~Collider() override;

    Shape GetShape() const { return _shape; }
    /// A box of full edge lengths `size`. [Limit: each >= 0, finite]
    void SetBox(const glm::vec3& size);
    /// [Limit: radius >= 0, finite]
    void SetSphere(float radius);
    /// A capsule along local axis `axis` (0 x, 1 y, 2 z); `height` includes both caps.
    /// [Limit: radius >= 0, height >= 0, axis 0 to 2]
    void SetCapsule(float radius, float height, int axis = 1);
    /// A static triangle mesh; a Rigidbody on the same object does not carry it.
    void SetMesh(std::shared_ptr<const TriangleMesh> mesh);

    glm::vec3 Size() const { return _size; } ///< Box edge lengths, metres.
    float Radius() const { return _radius; } ///< Sphere or capsule radius, metres.
    float Height() const { return _height; } ///< Capsule height with its caps, metres.
    int Axis() const { return _axis; }       ///< Capsule axis: 0 x, 1 y, 2 z.
    const std::shared_ptr<const TriangleMesh>& Mesh() const { return _mesh; }

    /// Offset of the shape's centre from the object's origin, in local space. [Limit: finite]
    glm::vec3 Center() const { return _center; }
    void SetCenter(const glm::vec3& center);

    /// A trigger reports what enters and leaves it and pushes nothing.
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);

    /// Surface friction; two touching surfaces slide with the product of theirs. [Limit: 0 to 10]
    float Friction() const { return _friction; }
    void SetFriction(float friction);

    /// The point of the shape nearest `point` (world space): `point` itself when inside. A mesh
    /// answers its object's position.
    glm::vec3 ClosestPoint(const glm::vec3& point) const;

    /// The object's layer. [Limit: 0 to 31]
    int Layer() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnLayerChanged() override;

private:
    friend class PhysicsWorld;
    void Changed();

    PhysicsWorld* _world = nullptr; ///< The world this is registered with.

    Shape _shape = Shape::Box;
    glm::vec3 _size{1};
    float _radius = 0.5f;
    float _height = 2;
    int _axis = 1;
    std::shared_ptr<const TriangleMesh> _mesh;
    glm::vec3 _center{0};
    bool _isTrigger = false;
    float _friction = 0.5f;
};

} // namespace Engine
