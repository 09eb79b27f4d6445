/*
 * Builds Bullet collision shapes from colliders at a given scale. BuildShape stores the shape, and
 * for a mesh also the data it reads, in the proxy, which owns them; the returned pointer is valid
 * as long as the proxy keeps the shape. The collider's centre is not applied here.
 */
#include "engine/physics/PhysicsShapes.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Engine {

glm::vec3 WorldScale(const SceneObject& object) {
    glm::vec3 scale(1);
    // The absolute value keeps sizes positive under mirroring: -3 under a parent of 2 gives 6.
    for (const SceneObject* o = &object; o; o = o->Parent())
        scale *= glm::abs(o->LocalScale());
    return scale;
}

btCollisionShape* BuildShape(const Collider& collider, const glm::vec3& scale, PhysicsProxy& proxy) {
    std::unique_ptr<btCollisionShape> shape;
    switch (collider.GetShape()) {
    case Collider::Shape::Box:
        shape = std::make_unique<btBoxShape>(ToBullet(collider.Size() * scale * 0.5f));
        break;
    case Collider::Shape::Sphere:
        shape = std::make_unique<btSphereShape>(collider.Radius() * std::max({scale.x, scale.y, scale.z}));
        break;
    case Collider::Shape::Capsule: {
        const int axis = collider.Axis();
        const float along = scale[axis];
        const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float radius = collider.Radius() * across;
        // Bullet wants the cylinder's length without the caps. Height 2 and radius 0.5 on axis 1
        // with scale (1, 3, 1) give 2 * 3 - 2 * 0.5 = 5; a negative result becomes 0, which leaves
        // a sphere.
        const float cylinder = std::max(0.f, collider.Height() * along - 2 * radius);
        if (axis == 0)
            shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        else if (axis == 2)
            shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        else
            shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        break;
    }
    case Collider::Shape::Mesh: {
        const auto& mesh = collider.Mesh();
        if (!mesh || !mesh->IsValid()) {
            Log::Warning("Physics: the mesh collider of \"{}\" has no valid triangles; it is left out",
                         collider.Object().Name());
            return nullptr;
        }
        // The array points into the mesh's own vertices and indices without copying them, so the
        // proxy has to hold both the mesh and the array for as long as the shape lives.
        auto array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(mesh->TriangleCount()),
            reinterpret_cast<int*>(const_cast<std::uint32_t*>(mesh->indices.data())),
            3 * sizeof(std::uint32_t), static_cast<int>(mesh->vertices.size()),
            const_cast<float*>(&mesh->vertices[0].x), sizeof(glm::vec3));
        auto triangles = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
        triangles->setLocalScaling(ToBullet(scale));
        shape = std::move(triangles);
        proxy.meshes.push_back(mesh);
        proxy.meshArrays.push_back(std::move(array));
        break;
    }
    }
    shape->setUserPointer(const_cast<Collider*>(&collider));
    proxy.shapes.push_back(std::move(shape));
    return proxy.shapes.back().get();
}

} // namespace Engine
