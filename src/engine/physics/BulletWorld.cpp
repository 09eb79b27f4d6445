/*
 * Keeps a Bullet dynamics world in agreement with the scene objects and turns Bullet's contacts
 * into engine events. SyncToBullet carries poses changed on the objects into Bullet and
 * SyncFromBullet carries simulated poses back; the pose remembered in each proxy is what tells a
 * change made by the game from one made by the simulation. The two Gather methods compare the
 * present contacts with those of the previous call and queue the differences in events, which
 * Deliver later hands to the behaviours. Proxies and map entries are recycled through spare lists,
 * so that objects coming and going reuse their memory.
 */
#include "engine/physics/BulletWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Guard.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr float collisionContactDistance = 0.005f; ///< Points nearer than this count as touching.
// Stricter than for collisions: a point counts for a trigger only when the shapes touch or
// overlap, not across a small gap.
constexpr float triggerContactDistance = 0.f;
// Compared with a squared length, so it stands for a distance of 1e-5.
constexpr float movedDistanceSquared = 1e-10f;
// The dot product of two unit quaternions is the cosine of half the angle between them, so this is
// a turn of about a thousandth of a radian.
constexpr float movedRotationDot = 1 - 1e-7f;

bool IsTrigger(const btCollisionObject* object) {
    return (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

/// Layers first (both ways), then: two static or kinematic objects never meet, nor two triggers.
class LayerFilter : public btOverlapFilterCallback {
public:
    // Bullet skips its own group and mask test once a filter callback is set, so the layer test
    // has to be made here. An object placed with group 0 and mask 0 fails it against everything.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        if (oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject())
            return false;
        return !(IsTrigger(oa) && IsTrigger(ob));
    }
};

btTransform PoseOf(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

// Compares with the pose last exchanged with Bullet, so a slow drift adds up until it passes the
// threshold instead of being lost. The absolute value is needed because q and -q are the same
// rotation. Callers check for finite values first: a NaN would compare as not moved.
bool Moved(const PhysicsProxy& proxy, const glm::vec3& position, const glm::quat& rotation) {
    const glm::vec3 d = position - proxy.position;
    return glm::dot(d, d) > movedDistanceSquared ||
           std::abs(glm::dot(rotation, proxy.rotation)) < movedRotationDot;
}

// Calls every active behaviour of the object that implements PhysicsCallbacks, each through
// Guarded under the name of the step. The loop goes by index and reads the size on each turn, so
// it holds no iterator that a callback changing the list could invalidate.
template <class Call> void Notify(SceneObject& object, const char* step, Call call) {
    const auto& behaviours = object.Behaviours();
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour& b = *behaviours[i];
        auto* receiver = dynamic_cast<PhysicsCallbacks*>(&b);
        if (!receiver || !b.IsActiveAndEnabled())
            continue;
        Guarded(b, step, [&] { call(*receiver); });
    }
}

} // namespace

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsFinite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

BulletWorld::BulletWorld(const glm::vec3& gravity)
    : _configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _broadphase(std::make_unique<btDbvtBroadphase>()), _filter(std::make_unique<LayerFilter>()),
      _ghostPairs(std::make_unique<btGhostPairCallback>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _world(std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _configuration.get())) {
    UseBlockPoolForBullet(); // in place before main; named here so that its file is linked
    _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_filter.get());
    // Without this callback Bullet does not fill the overlap lists of ghost objects, and
    // GatherTriggers would find nothing.
    _broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(_ghostPairs.get());
    _world->setGravity(ToBullet(gravity));
    _world->setForceUpdateAllAabbs(false); // static objects update their boxes when they move
    queryObject.setCollisionShape(&querySphere);
    // The buffers start with room for a usual load, so that the first busy steps do not have to
    // grow them.
    _contacts.reserve(256);
    _touching.reserve(256);
    _touchingNext.reserve(256);
    _scratch.reserve(64);
    _spareProxies.reserve(256);
    _spareEntries.reserve(256);
    events.reserve(256);
    _delivering.reserve(256);
}

// Constraints go first, because removing one also unregisters it from its two bodies, which must
// still exist. The objects are then taken out while the world and its broadphase are alive.
BulletWorld::~BulletWorld() {
    for (auto& [joint, state] : joints)
        if (state.constraint)
            _world->removeConstraint(state.constraint.get());
    for (PhysicsProxy* proxy : proxies)
        if (proxy->inWorld)
            _world->removeCollisionObject(proxy->native.get());
}

// Puts the proxy into the world, or back into it, with its present layer, collision mask and pose.
// It removes the object first because Bullet takes group and mask only when an object is added. A
// null body means colliders without a Rigidbody, which always detect.
void BulletWorld::Place(PhysicsProxy& proxy, const Rigidbody* body) {
    const bool detect = !body || body->DetectCollisions();
    // Only a kinematic body with detection off stays out. A dynamic one with detection off stays
    // in with group and mask 0, so it still moves under gravity and joints but meets nothing. A
    // null body makes detect true, so the last test never reads through it.
    const bool takesPart = proxy.kind != PhysicsProxy::Kind::Body || detect || !body->IsKinematic();
    if (proxy.inWorld)
        _world->removeCollisionObject(proxy.native.get());
    proxy.inWorld = takesPart;
    if (!takesPart)
        return;
    const glm::vec3 position = proxy.object->Position();
    const glm::quat rotation = proxy.object->Rotation();
    // A pose that is not finite is not passed on; the object enters at the last good one.
    if (IsFinite(position) && IsFinite(rotation) && Moved(proxy, position, rotation)) {
        proxy.position = position;
        proxy.rotation = rotation;
        const btTransform pose = PoseOf(position, rotation) * proxy.offset;
        proxy.native->setWorldTransform(pose);
        // Both transforms are set, so that Bullet sees no motion between an old place and this
        // one.
        proxy.native->setInterpolationWorldTransform(pose);
    }
    const int layer = proxy.object->Layer();
    const int group = detect ? static_cast<int>(LayerBit(layer)) : 0;
    const int mask = detect ? static_cast<int>(settings->collides[layer]) : 0;
    if (btRigidBody* rigid = proxy.RigidBody())
        _world->addRigidBody(rigid, group, mask);
    else
        _world->addCollisionObject(proxy.native.get(), group, mask);
}

// Takes the proxy out of the world and out of the list without destroying it. The last proxy fills
// the gap: removing A from A, B, C leaves C, B, and C's index becomes 0. The index must therefore
// match the proxy's place in the list, and the order of the list is not kept.
void BulletWorld::Teardown(PhysicsProxy& proxy) {
    if (proxy.inWorld)
        _world->removeCollisionObject(proxy.native.get());
    proxy.inWorld = false;
    PhysicsProxy* last = proxies.back();
    proxies[proxy.index] = last;
    last->index = proxy.index;
    proxies.pop_back();
}

std::unique_ptr<PhysicsProxy> BulletWorld::TakeProxy() {
    if (_spareProxies.empty())
        return std::make_unique<PhysicsProxy>();
    std::unique_ptr<PhysicsProxy> proxy = std::move(_spareProxies.back());
    _spareProxies.pop_back();
    return proxy;
}

// Empties a proxy and stores it for TakeProxy. Teardown must have run before, since the collision
// object is destroyed here and neither the world nor the list may still point at it.
void BulletWorld::GiveBack(std::unique_ptr<PhysicsProxy> proxy) {
    // The collision object goes first, then the shapes it points at.
    proxy->native.reset();
    proxy->compound.reset();
    proxy->shapes.clear();
    proxy->meshArrays.clear();
    proxy->meshes.clear();
    // The vectors are moved out around the reset and put back empty, so that their buffers survive
    // for the next user while every other field returns to its default.
    std::vector<Collider*> colliders = std::move(proxy->colliders);
    std::vector<std::unique_ptr<btCollisionShape>> shapes = std::move(proxy->shapes);
    std::vector<Collider*> inside = std::move(proxy->inside);
    *proxy = PhysicsProxy{};
    colliders.clear();
    inside.clear();
    proxy->colliders = std::move(colliders);
    proxy->shapes = std::move(shapes);
    proxy->inside = std::move(inside);
    _spareProxies.push_back(std::move(proxy));
}

// Returns the object's list of proxies, making an empty one if needed. A spare map node gets the
// new key and goes back into the map, which reuses both the node and the buffer of its vector. The
// insertion cannot meet a duplicate, since the search above found none.
std::vector<std::unique_ptr<PhysicsProxy>>& BulletWorld::EntryOf(SceneObject& object) {
    if (auto found = objects.find(&object); found != objects.end())
        return found->second;
    if (_spareEntries.empty())
        return objects[&object];
    ObjectEntries::node_type entry = std::move(_spareEntries.back());
    _spareEntries.pop_back();
    entry.key() = &object;
    return objects.insert(std::move(entry)).position->second;
}

// Takes the entry out of the map without freeing its node. The result is empty when the object has
// no entry.
BulletWorld::ObjectEntries::node_type BulletWorld::TakeEntry(SceneObject& object) {
    return objects.extract(&object);
}

// Recycles the proxies and then the node itself. The node must not be empty, as an empty one has
// no mapped value to read; null proxies inside it are skipped.
void BulletWorld::GiveBack(ObjectEntries::node_type entry) {
    for (std::unique_ptr<PhysicsProxy>& proxy : entry.mapped())
        if (proxy)
            GiveBack(std::move(proxy));
    entry.mapped().clear();
    _spareEntries.push_back(std::move(entry));
}

void BulletWorld::SyncToBullet() {
    for (PhysicsProxy* proxy : proxies) {
        if (!proxy->inWorld)
            continue; // placed when it comes back
        const glm::vec3 position = proxy->object->Position();
        const glm::quat rotation = proxy->object->Rotation();
        if (!IsFinite(position) || !IsFinite(rotation)) {
            if (!proxy->badPoseWarned)
                Log::Warning("Physics: \"{}\" has a position or rotation that is not finite; its colliders "
                             "stay where they were",
                             proxy->object->Name());
            // Warns once per bad spell: the flag is cleared as soon as the pose is finite again.
            proxy->badPoseWarned = true;
            continue;
        }
        proxy->badPoseWarned = false;
        if (!Moved(*proxy, position, rotation))
            continue;
        proxy->position = position;
        proxy->rotation = rotation;
        btCollisionObject& native = *proxy->native;
        const btTransform pose = PoseOf(position, rotation) * proxy->offset;
        native.setWorldTransform(pose);
        if (btRigidBody* body = proxy->RigidBody()) {
            // A kinematic body keeps its old interpolation transform, because Bullet derives its
            // velocity from the way between the two poses and uses it to push what it touches.
            if (!body->isKinematicObject())
                body->setInterpolationWorldTransform(pose); // a teleport, not a sweep
            // Wakes a sleeping body; the argument forces this for kinematic bodies too, which
            // Bullet would otherwise leave as they are.
            body->activate(true);
        } else if (proxy->kind == PhysicsProxy::Kind::Static) {
            // The world does not refresh all boxes on each step, so without this the broadphase
            // would go on looking for the object at its old place.
            _world->updateSingleAabb(&native);
        }
    }
}

void BulletWorld::SyncFromBullet() {
    // Parents first: a body under another body (a rag-doll's bones) is written after the body it
    // hangs from, which would otherwise carry it off its pose; the next step would then see it
    // moved and teleport it, and the joints would shake the whole chain without end.
    _writes.clear();
    for (PhysicsProxy* proxy : proxies) {
        btRigidBody* body = proxy->RigidBody();
        if (!body || !proxy->inWorld || body->isStaticOrKinematicObject() || !body->isActive())
            continue;
        // Counts the ancestors: a root has depth 0, and a bone two levels below it has depth 2.
        int depth = 0;
        for (const SceneObject* p = proxy->object->Parent(); p; p = p->Parent())
            ++depth;
        _writes.emplace_back(depth, proxy);
    }
    // Equal depths are ordered by index, since std::sort does not keep the order of equal elements
    // and the writes should be repeatable.
    std::sort(_writes.begin(), _writes.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->index < b.second->index;
    });
    for (const auto& [depth, proxy] : _writes) {
        const btTransform& t = proxy->RigidBody()->getWorldTransform();
        proxy->object->SetPositionAndRotation(ToGlm(t.getOrigin()), ToGlm(t.getRotation()));
    }
    // Reads back what the objects now hold, including any rounding through their parents.
    // SyncToBullet then sees no change unless something else moves the object, and does not treat
    // the simulated motion as a teleport.
    for (const auto& [depth, proxy] : _writes) {
        proxy->position = proxy->object->Position();
        proxy->rotation = proxy->object->Rotation();
    }
}

// Queues a CollisionBegin for each pair of colliders that touches now and did not at the previous
// call. Triggers are left to GatherTriggers. No event marks the end of a touch; the pair just
// leaves _touching.
void BulletWorld::GatherCollisions() {
    _contacts.clear();
    const int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        PhysicsProxy* pa = PhysicsProxy::Of(m->getBody0());
        PhysicsProxy* pb = PhysicsProxy::Of(m->getBody1());
        if (!pa || !pb || pa->kind == PhysicsProxy::Kind::Trigger || pb->kind == PhysicsProxy::Kind::Trigger)
            continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // Bullet keeps contact points for shapes that are near but apart. A distance of 0.004
            // counts as touching, 0.006 does not, and a negative one is an overlap.
            if (p.getDistance() > collisionContactDistance)
                continue;
            Collider* a = pa->ColliderAt(p.m_index0);
            Collider* b = pb->ColliderAt(p.m_index1);
            if (!a || !b)
                continue;
            // The lower address comes first, so a pair has one key whichever way round Bullet
            // reports it. The contact keeps Bullet's own order as well, because the normal depends
            // on it.
            PairKey key = a < b ? PairKey{a, b} : PairKey{b, a};
            _contacts.push_back({key, a, b, ToGlm(p.getPositionWorldOnB()), ToGlm(p.m_normalWorldOnB)});
        }
    }
    _touchingNext.clear();
    for (const Contact& c : _contacts)
        _touchingNext.push_back(c.key);
    // Sorted and without duplicates, as the binary searches here and in the next call require.
    std::sort(_touchingNext.begin(), _touchingNext.end());
    _touchingNext.erase(std::unique(_touchingNext.begin(), _touchingNext.end()), _touchingNext.end());
    _reported.assign(_touchingNext.size(), 0);
    // Reported in the order the contacts were found, which is repeatable run to run.
    for (const Contact& c : _contacts) {
        // The place in the sorted list also indexes _reported, so a box resting on four contact
        // points of one floor collider yields one report, from the first point found.
        auto at = std::lower_bound(_touchingNext.begin(), _touchingNext.end(), c.key) - _touchingNext.begin();
        if (std::exchange(_reported[at], 1))
            continue;
        if (std::binary_search(_touching.begin(), _touching.end(), c.key))
            continue;
        // One event for each side. Bullet's normal points from B towards A, so turning it round
        // for the second event makes it point towards the first collider in both.
        events.push_back({PhysicsEvent::Type::CollisionBegin, c.a, c.b, c.point, c.normal});
        events.push_back({PhysicsEvent::Type::CollisionBegin, c.b, c.a, c.point, -c.normal});
    }
    _touching.swap(_touchingNext);
}

// Works out which colliders are inside each trigger and queues the differences from the previous
// call, exits before enters.
void BulletWorld::GatherTriggers() {
    btOverlappingPairCache* pairs = _world->getPairCache();
    for (PhysicsProxy* proxy : proxies) {
        if (proxy->kind != PhysicsProxy::Kind::Trigger)
            continue;
        auto* ghost = static_cast<btGhostObject*>(proxy->native.get());
        _scratch.clear();
        // The ghost's list holds objects whose bounding boxes overlap, which is not yet a touch;
        // the contact points below decide.
        for (int k = 0; k < ghost->getNumOverlappingObjects(); ++k) {
            btCollisionObject* other = ghost->getOverlappingObject(k);
            PhysicsProxy* otherProxy = PhysicsProxy::Of(other);
            if (!otherProxy || otherProxy->kind == PhysicsProxy::Kind::Trigger)
                continue;
            btBroadphasePair* pair =
                pairs->findPair(ghost->getBroadphaseHandle(), other->getBroadphaseHandle());
            // A pair without an algorithm has not been through the narrow phase and has no
            // contacts to read.
            if (!pair || !pair->m_algorithm)
                continue;
            _manifolds.resize(0);
            pair->m_algorithm->getAllContactManifolds(_manifolds);
            for (int m = 0; m < _manifolds.size(); ++m) {
                const btPersistentManifold* manifold = _manifolds[m];
                const bool ghostFirst = manifold->getBody0() == ghost;
                for (int j = 0; j < manifold->getNumContacts(); ++j) {
                    const btManifoldPoint& p = manifold->getContactPoint(j);
                    if (p.getDistance() > triggerContactDistance)
                        continue;
                    // The indices follow the order of the bodies in the manifold, so the other
                    // object's index is the second one when the ghost is body 0.
                    Collider* c = otherProxy->ColliderAt(ghostFirst ? p.m_index1 : p.m_index0);
                    if (c && std::find(_scratch.begin(), _scratch.end(), c) == _scratch.end())
                        _scratch.push_back(c);
                }
            }
        }
        Collider* trigger = proxy->colliders.front();
        for (Collider* was : proxy->inside)
            if (std::find(_scratch.begin(), _scratch.end(), was) == _scratch.end())
                events.push_back({PhysicsEvent::Type::TriggerExit, trigger, was});
        for (Collider* now : _scratch)
            if (std::find(proxy->inside.begin(), proxy->inside.end(), now) == proxy->inside.end())
                events.push_back({PhysicsEvent::Type::TriggerEnter, trigger, now});
        proxy->inside.assign(_scratch.begin(), _scratch.end()); // each keeps its own buffer
    }
}

// Removes a collider from the remembered contacts, so that no stale pointer is compared later and
// a touch after its return begins anew. Triggers it was inside get their exit queued here, because
// the next gather no longer knows it was there.
void BulletWorld::Forget(const Collider& collider) {
    for (PhysicsProxy* proxy : proxies) {
        if (proxy->kind != PhysicsProxy::Kind::Trigger)
            continue;
        auto it = std::find(proxy->inside.begin(), proxy->inside.end(), &collider);
        if (it == proxy->inside.end())
            continue;
        // One removal is enough, since GatherTriggers stores each collider at most once.
        proxy->inside.erase(it);
        events.push_back(
            {PhysicsEvent::Type::TriggerExit, proxy->colliders.front(), const_cast<Collider*>(&collider)});
    }
    std::erase_if(_touching, [&](const PairKey& k) { return k.first == &collider || k.second == &collider; });
}

void BulletWorld::Deliver() {
    // Events that callbacks cause, for example through Forget, land in the emptied list and wait
    // for the next call, while the list walked here stays unchanged.
    _delivering.swap(events);
    for (const PhysicsEvent& e : _delivering) {
        Collider* first = e.first.Get();
        Collider* second = e.second.Get();
        // An earlier callback may have removed a collider named by a later event; such an event is
        // dropped.
        if (!first || !second)
            continue;
        switch (e.type) {
        case PhysicsEvent::Type::CollisionBegin: {
            const Collision collision{first, second, e.point, e.normal};
            // Only the first collider's object is told, as the other side has its own mirrored
            // event.
            Notify(first->Object(), "OnCollisionBegin",
                   [&](PhysicsCallbacks& r) { r.OnCollisionBegin(collision); });
            break;
        }
        case PhysicsEvent::Type::TriggerEnter:
        case PhysicsEvent::Type::TriggerExit: {
            const bool enter = e.type == PhysicsEvent::Type::TriggerEnter;
            const char* step = enter ? "OnTriggerEnter" : "OnTriggerExit";
            auto call = [&](PhysicsCallbacks& r) {
                if (enter)
                    r.OnTriggerEnter(*first, *second);
                else
                    r.OnTriggerExit(*first, *second);
            };
            Notify(first->Object(), step, call);
            // A trigger event is queued once, so both objects are told from here, with the trigger
            // as first argument for both. An object that owns both colliders is told once.
            if (&second->Object() != &first->Object())
                Notify(second->Object(), step, call);
            break;
        }
        }
    }
    _delivering.clear();
}

} // namespace Engine
