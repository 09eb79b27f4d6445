/*
 * Answers line and sphere queries against the Bullet world and maps the hits back to colliders.
 * Both queries refuse input that is not finite, run a Bullet test with a callback, and find the
 * collider through the PhysicsProxy of the object hit. The callbacks share Accepts, which filters
 * by layer mask and trigger setting before Bullet does the exact test.
 */
#include "engine/core/Log.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

bool Accepts(const btBroadphaseProxy* proxy, LayerMask mask, QueryTriggers triggers) {
    // The object's filter group is read as layer bits: group 8 passes mask 10 (8 + 2) and fails
    // mask 6 (4 + 2). The callback's own group and mask play no part, as needsCollision is
    // overridden.
    if ((static_cast<LayerMask>(proxy->m_collisionFilterGroup) & mask) == 0)
        return false;
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return triggers == QueryTriggers::Collide ||
           (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0;
}

class LineCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    LineCallback(const btVector3& from, const btVector3& to, LayerMask mask, QueryTriggers triggers)
        : ClosestRayResultCallback(from, to), _mask(mask), _triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, _mask, _triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Each call is nearer than the last; for a compound body the part index names the collider.
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int child = 0;

private:
    LayerMask _mask;
    QueryTriggers _triggers;
};

class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const btCollisionObject& query, LayerMask mask, QueryTriggers triggers,
                    std::span<Collider*> results)
        : _query(query), _mask(mask), _triggers(triggers), _results(results) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, _mask, _triggers); }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // Bullet can report points that are close but not touching; a positive distance is a gap.
        if (point.getDistance() > 0)
            return 0;
        // The query object can be on either side of the pair, so the other side and its index are
        // picked here.
        const bool queryFirst = a->getCollisionObject() == &_query;
        const PhysicsProxy* proxy =
            PhysicsProxy::Of(queryFirst ? b->getCollisionObject() : a->getCollisionObject());
        Collider* collider = proxy ? proxy->ColliderAt(queryFirst ? indexB : indexA) : nullptr;
        // Once the span is full, further colliders are dropped, so a count equal to its size may
        // mean there were more.
        if (!collider || count >= static_cast<int>(_results.size()))
            return 0;
        // One collider can give several contact points, so it is looked up among those already
        // written and listed once.
        auto written = _results.first(static_cast<std::size_t>(count));
        if (std::find(written.begin(), written.end(), collider) == written.end())
            _results[count++] = collider;
        return 0;
    }

    int count = 0;

private:
    const btCollisionObject& _query;
    LayerMask _mask;
    QueryTriggers _triggers;
    std::span<Collider*> _results;
};

} // namespace

bool PhysicsWorld::LineCast(const glm::vec3& from, const glm::vec3& to, LayerMask mask, RaycastHit& hit,
                            QueryTriggers triggers) const {
    if (!IsFinite(from) || !IsFinite(to)) {
        Log::Warning("Physics: a line cast from ({}, {}, {}) to ({}, {}, {}) is not finite; it meets nothing",
                     from.x, from.y, from.z, to.x, to.y, to.z);
        return false;
    }
    // A line of no length meets nothing, even inside a collider. `hit` is written only on success.
    if (from == to)
        return false;
    LineCallback callback(ToBullet(from), ToBullet(to), mask, triggers);
    _bullet->World().rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
    if (!callback.hasHit())
        return false;
    // The part index is used for a body only; on a plain triangle mesh Bullet puts a triangle
    // number there, so other kinds ask for collider 0.
    const PhysicsProxy* proxy = PhysicsProxy::Of(callback.m_collisionObject);
    Collider* collider =
        proxy ? proxy->ColliderAt(proxy->kind == PhysicsProxy::Kind::Body ? callback.child : 0) : nullptr;
    if (!collider)
        return false;
    hit.point = ToGlm(callback.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(callback.m_hitNormalWorld));
    hit.distance = callback.m_closestHitFraction * glm::length(to - from);
    hit.collider = collider;
    hit.object = &collider->Object();
    hit.layer = collider->Layer();
    return true;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                std::span<Collider*> results, QueryTriggers triggers) const {
    if (!IsFinite(center) || !std::isfinite(radius) || radius < 0) {
        Log::Warning(
            "Physics: a sphere overlap at ({}, {}, {}) with radius {} is not valid; it meets nothing",
            center.x, center.y, center.z, radius);
        return 0;
    }
    if (results.empty())
        return 0;
    BulletWorld& bullet = *_bullet;
    // The query sphere and object belong to the world and are set anew by each call, so two
    // overlaps on one world must not run at the same time.
    bullet.querySphere.setUnscaledRadius(radius);
    bullet.queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    OverlapCallback callback(bullet.queryObject, mask, triggers, results);
    bullet.World().contactTest(&bullet.queryObject, callback);
    return callback.count;
}

} // namespace Engine
