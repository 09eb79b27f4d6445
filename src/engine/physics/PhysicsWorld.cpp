/*
 * Runs one scene's physics: builds Bullet objects from the colliders and Rigidbody of each scene
 * object, steps them and delivers the events. A structural change goes through Refresh, which
 * tears the object down, builds it anew and reconnects joints; Retune and Relayer update the
 * existing Bullet objects instead. Speeds and trigger stays are carried across a rebuild, so it
 * does not disturb the simulation. Each step copies poses in, simulates, copies poses out, then
 * gathers contacts and calls back. An object found in another scene is handed to that scene's
 * world.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsShapes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Walks by index and asks for the size on each pass, so no iterator into the behaviour list is
// held while the visitor runs.
template <class T> void ForEachOf(SceneObject& object, auto visit) {
    for (std::size_t i = 0; i < object.Behaviours().size(); ++i)
        if (auto* t = dynamic_cast<T*>(object.Behaviours()[i].get()))
            visit(*t);
}

} // namespace

PhysicsWorld::PhysicsWorld(Scene& scene, const PhysicsSettings& settings)
    : _scene(scene), _settings(settings), _bullet(std::make_unique<BulletWorld>(settings.gravity)) {
    // Points at this world's own copy of the settings, so layer rules and gravity are per world
    // and the copy must stay at a fixed address.
    _bullet->settings = &_settings;
}

PhysicsWorld::~PhysicsWorld() {
    // Objects still here moved to another scene or outlive this one: let go of them.
    for (auto& [object, proxies] : _bullet->objects) {
        ForEachOf<Collider>(*object, [&](Collider& c) {
            // Only behaviours still registered here are released; one that already belongs to
            // another world keeps its pointer.
            if (c._world == this)
                c._world = nullptr;
        });
        ForEachOf<Rigidbody>(*object, [&](Rigidbody& r) {
            if (r._world == this) {
                r._world = nullptr;
                r._proxy = nullptr;
            }
        });
    }
    for (auto& [joint, state] : _bullet->joints)
        joint->_world = nullptr;
}

// The world is made on first use, so a scene without physics behaviours need not have one. Without
// installed settings the defaults apply.
PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (auto* world = scene.Shared().Find<PhysicsWorld>())
        return *world;
    const auto* settings = scene.Shared().Find<PhysicsSettings>();
    return scene.Shared().Add<PhysicsWorld>(scene, settings ? *settings : PhysicsSettings{});
}

void PhysicsWorld::Install(Runtime& runtime, const PhysicsSettings& settings) {
    runtime.Shared().Add<PhysicsSettings>(settings);
    // Worlds are looked up on each step rather than captured, because the active scene can change
    // between steps. The persistent scene steps first.
    runtime.AddStage(FrameStage::FixedStep, [&runtime](float deltaTime) {
        SceneManager& scenes = runtime.Scenes();
        if (auto* world = scenes.Persistent().Shared().Find<PhysicsWorld>())
            world->Step(deltaTime);
        if (auto* world = scenes.Active().Shared().Find<PhysicsWorld>())
            world->Step(deltaTime);
    });
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    if (!IsFinite(gravity)) {
        Log::Warning("Physics: gravity ({}, {}, {}) is not finite; it stays as it was", gravity.x, gravity.y,
                     gravity.z);
        return;
    }
    // Kept in the settings as well as in Bullet, because Configure reads it from there when a body
    // is built or retuned.
    _settings.gravity = gravity;
    _bullet->World().setGravity(ToBullet(gravity));
}

int PhysicsWorld::ObjectCount() const {
    return static_cast<int>(_bullet->proxies.size());
}

void PhysicsWorld::Step(float deltaTime) {
    if (!std::isfinite(deltaTime) || deltaTime <= 0)
        return;
    // Refresh takes the object's proxies out of this very list, so the walk starts over after each
    // hand-over: the index wraps from its largest value to 0 on the next increment. It ends
    // because a moved object is no longer in the list.
    for (std::size_t i = 0; i < _bullet->proxies.size(); ++i) {
        SceneObject& object = *_bullet->proxies[i]->object;
        if (&object.GetScene() != &_scene) {
            Refresh(object); // moved to another scene: its world takes over
            i = static_cast<std::size_t>(-1);
        }
    }
    _bullet->SyncToBullet();
    // Zero substeps makes Bullet advance once by exactly deltaTime, rather than cut the time into
    // its own fixed slices.
    _bullet->World().stepSimulation(deltaTime, 0);
    _bullet->SyncFromBullet();
    _bullet->GatherCollisions();
    _bullet->GatherTriggers();
    // Callbacks run last, when Bullet is no longer stepping and the contacts have been read, so
    // they may change or disable colliders.
    _bullet->Deliver();
}

void PhysicsWorld::Refresh(SceneObject& object) {
    TeardownObject(object);
    if (&object.GetScene() != &_scene) {
        // Stays gathered here belong to this world's triggers and must not reach an object built
        // later. The teardown has already called Forget for the colliders of a moved object.
        _pendingInside.clear();
        PhysicsWorld& other = Of(object.GetScene());
        ForEachOf<Collider>(object, [&](Collider& c) {
            if (c._world == this)
                c._world = &other;
        });
        ForEachOf<Rigidbody>(object, [&](Rigidbody& r) {
            if (r._world == this)
                r._world = &other;
        });
        other.Refresh(object);
        return;
    }
    BuildObject(object);
    // The teardown freed the constraints of the object's body, and a new body may also complete
    // joints that were waiting for it.
    ConnectJoints();
}

// Writes all tunable state of a body into Bullet. Call it while the body is out of the Bullet
// world, since Bullet sorts bodies by their flags and mass when they are added.
void PhysicsWorld::Configure(const Rigidbody& body, PhysicsProxy& proxy) {
    btRigidBody& native = *proxy.RigidBody();
    const float mass = body._kinematic ? 0.f : body._mass;
    // Used as it stands by a body without colliders, which has no shape to take an inertia from:
    // mass 2 gives 2 about each axis.
    btVector3 inertia(mass, mass, mass);
    if (mass > 0 && !proxy.colliders.empty())
        proxy.compound->calculateLocalInertia(mass, inertia);
    native.setMassProps(mass, inertia); // mass 0 marks it static; kinematic below
    native.updateInertiaTensor();
    native.setDamping(body._drag, body._angularDrag);
    // Read after setMassProps, which itself changes the static flag; an earlier copy would write
    // the old flag back.
    int collisionFlags = native.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body._kinematic)
        collisionFlags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    native.setCollisionFlags(collisionFlags);
    // Without this flag Bullet would give the body the world's gravity again when it is added.
    if (body._useGravity)
        native.setFlags(native.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        native.setFlags(native.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    native.setGravity(body._useGravity && !body._kinematic ? ToBullet(_settings.gravity)
                                                           : btVector3(0, 0, 0));
    native.clearForces();
    const bool dynamic = !body._kinematic;
    native.setLinearVelocity(dynamic ? ToBullet(body._velocity) : btVector3(0, 0, 0));
    native.setAngularVelocity(dynamic ? ToBullet(body._angularVelocity) : btVector3(0, 0, 0));
    native.forceActivationState(ACTIVE_TAG);
    native.setDeactivationTime(0);
}

// Applies changed body settings without rebuilding shapes or proxies. With no proxy yet, or after
// a scene change, it falls back to a full Refresh.
void PhysicsWorld::Retune(Rigidbody& body) {
    PhysicsProxy* proxy = body._proxy;
    SceneObject& object = body.Object();
    if (!proxy || &object.GetScene() != &_scene) {
        Refresh(object);
        return;
    }
    btRigidBody& native = *proxy->RigidBody();
    // Configure writes the stored speeds back, so the simulated ones are fetched first or the body
    // would jump to an old speed. Configure gives a kinematic body zero speed in Bullet, so its
    // stored speed is left alone for when it turns dynamic again.
    if (!native.isKinematicObject()) {
        body._velocity = ToGlm(native.getLinearVelocity());
        body._angularVelocity = ToGlm(native.getAngularVelocity());
    }
    // Joints are made anew from the present poses, as when the body was first connected.
    DisconnectJoints(&native);
    if (proxy->inWorld)
        _bullet->World().removeRigidBody(&native);
    // Place must see the body as absent, so that Relayer adds it afresh under its new flags.
    proxy->inWorld = false;
    Configure(body, *proxy);
    Relayer(object);
    ConnectJoints();
}

void PhysicsWorld::Relayer(SceneObject& object) {
    if (&object.GetScene() != &_scene) {
        Refresh(object);
        return;
    }
    auto it = _bullet->objects.find(&object);
    if (it == _bullet->objects.end())
        return;
    // The body is found before anything is placed, because Place needs it for the object's static
    // colliders and triggers too.
    const Rigidbody* body = nullptr;
    for (const auto& proxy : it->second)
        if (proxy->kind == PhysicsProxy::Kind::Body)
            body = proxy->body;
    for (const auto& proxy : it->second)
        _bullet->Place(*proxy, body);
}

void PhysicsWorld::TeardownObject(SceneObject& object) {
    BulletWorld& bullet = *_bullet;
    // The entry leaves the map first but still owns the proxies until GiveBack at the end.
    BulletWorld::ObjectEntries::node_type entry = bullet.TakeEntry(object);
    if (entry.empty())
        return;
    auto& proxies = entry.mapped();
    for (auto& proxy : proxies) {
        // Only colliders that stop taking part here are forgotten. One that is merely rebuilt
        // keeps its pairs, so its ongoing contacts are not ended by the rebuild.
        for (Collider* c : proxy->colliders)
            if (!c->IsActiveAndEnabled() || &object.GetScene() != &_scene)
                bullet.Forget(*c);
        // Speeds are saved and joints released before Teardown, while the Bullet body still
        // exists; the constraints refer to it.
        if (btRigidBody* body = proxy->RigidBody()) {
            proxy->body->_velocity = ToGlm(body->getLinearVelocity());
            proxy->body->_angularVelocity = ToGlm(body->getAngularVelocity());
            proxy->body->_proxy = nullptr;
            DisconnectJoints(body);
        }
        bullet.Teardown(*proxy);
    }
    // Trigger stays of colliders that remain are handed to the rebuilt triggers.
    for (auto& proxy : proxies)
        if (proxy->kind == PhysicsProxy::Kind::Trigger && !proxy->inside.empty())
            _pendingInside.emplace_back(proxy->colliders.front(), std::move(proxy->inside));
    bullet.GiveBack(std::move(entry));
}

// Builds up to one body proxy, from the first active Rigidbody, plus one proxy for each trigger
// and each static collider. Expects the object's earlier proxies to be torn down already.
void PhysicsWorld::BuildObject(SceneObject& object) {
    BulletWorld& bullet = *_bullet;
    std::vector<Collider*>& live = _live;
    live.clear();
    Rigidbody* body = nullptr;
    for (const auto& b : object.Behaviours()) {
        if (!b->IsActiveAndEnabled())
            continue;
        if (auto* c = dynamic_cast<Collider*>(b.get()))
            live.push_back(c);
        else if (auto* r = dynamic_cast<Rigidbody*>(b.get()); r && !body)
            body = r;
    }
    // Taken out before the early return, so stays never linger to be matched against another
    // object.
    std::vector<std::pair<Collider*, std::vector<Collider*>>> inside;
    inside.swap(_pendingInside);
    if (live.empty() && !body)
        return;

    glm::vec3 position = object.Position();
    glm::quat rotation = object.Rotation();
    // A single NaN would spread through Bullet's bounds and contacts, so a fixed pose stands in
    // for the object's.
    if (!IsFinite(position) || !IsFinite(rotation)) {
        Log::Warning("Physics: \"{}\" has a position or rotation that is not finite; its colliders start at "
                     "the origin",
                     object.Name());
        position = glm::vec3(0);
        rotation = glm::quat(1, 0, 0, 0);
    }
    const btTransform pose(ToBullet(rotation), ToBullet(position));
    const glm::vec3 scale = WorldScale(object);
    auto& owned = bullet.EntryOf(object);
    // Hands a finished proxy to the world. The user pointer is set before Place so that
    // PhysicsProxy::Of works from the first contact; moving the unique_ptr leaves the proxy's
    // address unchanged, so the plain pointers stay valid.
    auto adopt = [&](std::unique_ptr<PhysicsProxy> proxy) {
        proxy->object = &object;
        proxy->position = position;
        proxy->rotation = rotation;
        proxy->index = bullet.proxies.size();
        proxy->native->setUserPointer(proxy.get());
        proxy->native->setWorldTransform(pose * proxy->offset);
        bullet.proxies.push_back(proxy.get());
        owned.push_back(std::move(proxy));
        bullet.Place(*owned.back(), body);
        return owned.back().get();
    };

    if (body) {
        std::unique_ptr<PhysicsProxy> proxy = bullet.TakeProxy();
        proxy->kind = PhysicsProxy::Kind::Body;
        proxy->body = body;
        proxy->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(live.size()));
        for (Collider* c : live) {
            if (c->IsTrigger() || c->GetShape() == Collider::Shape::Mesh)
                continue;
            // A collider is listed only when its shape was added, which keeps child index and list
            // index equal; ColliderAt relies on that to name the collider that was hit.
            if (btCollisionShape* shape = BuildShape(*c, scale, *proxy)) {
                proxy->compound->addChildShape(
                    btTransform(btQuaternion::getIdentity(), ToBullet(c->Center() * scale)), shape);
                proxy->colliders.push_back(c);
            }
        }
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, proxy->compound.get());
        if (!proxy->colliders.empty()) {
            float friction = 0;
            // The compound has one friction for all its children, so the highest wins: 0.2 and 0.7
            // give 0.7.
            for (const Collider* c : proxy->colliders)
                friction = std::max(friction, c->Friction());
            info.m_friction = friction;
        }
        auto native = std::make_unique<btRigidBody>(info);
        // Bullet works out a kinematic body's speed from this pose to its current one; left at the
        // identity, the first step would see a leap from the origin.
        native->setInterpolationWorldTransform(pose * proxy->offset);
        proxy->native = std::move(native);
        Configure(*body, *proxy);
        PhysicsProxy* added = adopt(std::move(proxy));
        body->_proxy = added;
    }

    for (Collider* c : live) {
        const bool trigger = c->IsTrigger();
        // Plain shapes already ride in the body's compound. Triggers get a proxy of their own even
        // when there is a body.
        if (!trigger && body && c->GetShape() != Collider::Shape::Mesh)
            continue;
        if (!trigger && body)
            Log::Warning("Physics: the mesh collider of \"{}\" stays static; a body does not carry meshes",
                         object.Name());
        std::unique_ptr<PhysicsProxy> proxy = bullet.TakeProxy();
        btCollisionShape* shape = BuildShape(*c, scale, *proxy);
        if (!shape) {
            bullet.GiveBack(std::move(proxy));
            continue;
        }
        proxy->colliders.push_back(c);
        // The centre is in local space, so it is scaled like the shape: centre (0, 1, 0) at scale
        // 2 sits 2 units above the origin, before the object's rotation.
        proxy->offset = btTransform(btQuaternion::getIdentity(), ToBullet(c->Center() * scale));
        if (trigger) {
            proxy->kind = PhysicsProxy::Kind::Trigger;
            proxy->native = std::make_unique<btGhostObject>();
            proxy->native->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Bullet skips a pair when both sides are inactive, so an always-active trigger keeps
            // noticing sleeping bodies.
            proxy->native->setActivationState(DISABLE_DEACTIVATION);
            proxy->inside.reserve(kInsideReserved); // stays are gathered every step
            // The same collider resumes its earlier stays, so what was inside before the rebuild
            // is not taken for a new arrival.
            for (auto& [was, colliders] : inside)
                if (was == c)
                    proxy->inside = std::move(colliders);
        } else {
            proxy->kind = PhysicsProxy::Kind::Static;
            proxy->native = std::make_unique<btCollisionObject>();
            proxy->native->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            // Asleep from the start, so a sleeping body resting on it costs no contact work.
            proxy->native->setActivationState(ISLAND_SLEEPING);
        }
        proxy->native->setCollisionShape(shape);
        proxy->native->setFriction(c->Friction());
        adopt(std::move(proxy));
    }
}

} // namespace Engine
