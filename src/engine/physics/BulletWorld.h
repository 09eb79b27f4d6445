#pragma once

// The Bullet side of PhysicsWorld. Private to engine/physics: no public header includes it.

#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/scene/Ref.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

class Collider;
class Joint;
class Rigidbody;
class SceneObject;

inline btVector3 ToBullet(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
bool IsFinite(const glm::vec3& v);
bool IsFinite(const glm::quat& q);

/// One collision object of the world: a body carrying its object's colliders, a static collider,
/// or a trigger.
struct PhysicsProxy {
    enum class Kind { Static, Body, Trigger };

    Kind kind = Kind::Static;
    SceneObject* object = nullptr;
    Rigidbody* body = nullptr;
    std::vector<Collider*> colliders; ///< By compound child index; one entry otherwise.
    std::vector<std::shared_ptr<const TriangleMesh>> meshes;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshArrays;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionObject> native;       ///< Declared last: leaves the world first.
    btTransform offset = btTransform::getIdentity(); ///< Object pose to collision object.
    glm::vec3 position{0};                           ///< Object pose when last synced.
    glm::quat rotation{1, 0, 0, 0};
    bool badPoseWarned = false;
    std::vector<Collider*> inside; ///< Trigger: colliders inside it, in the order they entered.
    std::size_t index = 0;         ///< In BulletWorld::proxies.
    /// False for a body that takes part in nothing (kinematic, not detecting collisions): it stays
    /// out of the Bullet world, costing no step, and joins it again as it was.
    bool inWorld = false;

    Collider* ColliderAt(int child) const {
        if (colliders.empty())
            return nullptr;
        return child >= 0 && static_cast<std::size_t>(child) < colliders.size() ? colliders[child]
                                                                                : colliders.front();
    }
    btRigidBody* RigidBody() const {
        return kind == Kind::Body ? btRigidBody::upcast(native.get()) : nullptr;
    }
    static PhysicsProxy* Of(const btCollisionObject* object) {
        return object ? static_cast<PhysicsProxy*>(object->getUserPointer()) : nullptr;
    }
};

/// A physics event waiting for delivery after the step.
struct PhysicsEvent {
    enum class Type { CollisionBegin, TriggerEnter, TriggerExit };
    Type type;
    Ref<Collider> first;  ///< Collision: one collider; trigger events: the trigger.
    Ref<Collider> second; ///< The other collider.
    glm::vec3 point{0};
    glm::vec3 normal{0}; ///< From `second` to `first`.
};

class BulletWorld {
public:
    explicit BulletWorld(const glm::vec3& gravity);
    ~BulletWorld();

    btDiscreteDynamicsWorld& World() { return *_world; }

    /// Puts the collision object in the Bullet world (or takes it out) as its object's layer and
    /// `body`, the body of its object (or nullptr), say; a body that comes back starts from its
    /// object's pose. Bullet reads the filters only here.
    void Place(PhysicsProxy& proxy, const Rigidbody* body);
    void Teardown(PhysicsProxy& proxy);

    /// Copies moved object poses into Bullet.
    void SyncToBullet();
    /// Copies moved dynamic bodies back to their objects.
    void SyncFromBullet();
    /// Compares this step's contacts with the last step's and queues the new and the ended ones.
    void GatherCollisions();
    void GatherTriggers();
    /// The collider stops taking part: ends its trigger stays and collision pairs.
    void Forget(const Collider& collider);
    /// Delivers and clears the queued events.
    void Deliver();

    using ObjectEntries = std::unordered_map<SceneObject*, std::vector<std::unique_ptr<PhysicsProxy>>>;

    /// A proxy in its first state, one given back if there is one: an object's physics rebuilt in a
    /// battle (a character falling, a stone launched) then allocates nothing of its own.
    std::unique_ptr<PhysicsProxy> TakeProxy();
    /// Keeps a torn-down proxy for TakeProxy, its Bullet objects freed and its lists emptied but
    /// not shrunk.
    void GiveBack(std::unique_ptr<PhysicsProxy> proxy);
    /// The entry of `object` in `objects`, made (from one given back, if any) when it has none.
    std::vector<std::unique_ptr<PhysicsProxy>>& EntryOf(SceneObject& object);
    /// Takes the entry of `object` out of `objects`; give it back with GiveBack once its proxies
    /// are gone. Empty when the object has none.
    ObjectEntries::node_type TakeEntry(SceneObject& object);
    void GiveBack(ObjectEntries::node_type entry);

    const PhysicsSettings* settings = nullptr;
    ObjectEntries objects;
    std::vector<PhysicsProxy*> proxies;
    struct JointState {
        std::unique_ptr<btTypedConstraint> constraint;
        btRigidBody* a = nullptr;
        btRigidBody* b = nullptr;
    };
    struct JointEntry {
        Joint* joint;
        JointState state;
    };
    /// In the order the joints were enabled: their constraints reach the solver in this order, so a
    /// seeded run does not depend on where the joints happen to sit in memory.
    std::vector<JointEntry> joints;
    std::vector<PhysicsEvent> events;

    mutable btSphereShape querySphere{1};
    mutable btCollisionObject queryObject;

private:
    using PairKey = std::pair<const Collider*, const Collider*>;
    struct Contact {
        PairKey key;
        Collider* a;
        Collider* b;
        glm::vec3 point;
        glm::vec3 normal; ///< From b to a.
    };

    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btOverlapFilterCallback> _filter;
    std::unique_ptr<btGhostPairCallback> _ghostPairs;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;

    std::vector<Contact> _contacts;
    /// Bodies whose objects are written this step, with their depth in the hierarchy.
    std::vector<std::pair<int, PhysicsProxy*>> _writes;
    std::vector<PairKey> _touching; ///< Sorted pairs touching after the last step.
    std::vector<PairKey> _touchingNext;
    std::vector<char> _reported;
    std::vector<Collider*> _scratch;
    std::vector<std::unique_ptr<PhysicsProxy>> _spareProxies;
    std::vector<ObjectEntries::node_type> _spareEntries;
    btManifoldArray _manifolds;
    std::vector<PhysicsEvent> _delivering;
};

} // namespace Engine
