/*
 * Answers ray, sphere sweep and overlap queries by running Bullet tests against the current
 * physics world. A query checks its input, fetches the synced world through World(), then hands
 * Bullet a callback that filters by layer mask and trigger setting and collects colliders.
 * Filtering runs twice, first on the collision object and then on the collider that was hit. Ray
 * casts end in CastRay or CastRayAll, sphere casts in Sweep and overlap tests in OverlapShape;
 * MakeHit turns ray and sweep results into RaycastHit values. The settings functions use the world
 * without a sync.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld_impl.h"

namespace engine {

using detail::ColliderState;

namespace {

PhysicsWorld::Impl& World() {
    // Queries get the world here so that pending changes can be brought in before the test. One
    // that went straight to Current().impl() could test stale poses.
    PhysicsWorld::Impl& w = PhysicsWorld::Current().impl();
    w.SyncIfStale();
    return w;
}

// Coarse test on a whole collision object, which may stand for several colliders. It spares Bullet
// the exact test where nothing can match, but passing it is not yet a match: the callbacks ask
// Accepts about the collider itself.
bool ObjectMayMatch(const PhysicsWorld::Impl&, const btCollisionObject* obj, int mask, bool triggers) {
    return PhysicsWorld::Impl::ObjectMayMatch(obj, mask, triggers);
}

struct RayFilter {
    const PhysicsWorld::Impl* w;
    int mask;
    bool triggers;
};

// Keeps the nearest accepted hit. The value addSingleResult returns is the fraction at which
// Bullet cuts the ray, so each accepted hit shortens it and farther shapes drop out.
struct ClosestRay final : btCollisionWorld::RayResultCallback {
    RayFilter f;
    ColliderState* hit = nullptr;
    btVector3 normal;
    int triangle = -1;
    explicit ClosestRay(RayFilter filter) : f(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayMatch(*f.w, static_cast<const btCollisionObject*>(proxy->m_clientObject), f.mask,
                              f.triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // The sub-shape index, or -1 when Bullet gives none. On a body's combined shape it tells
        // Resolve which collider was hit, so it is reported as a triangle only for a standalone
        // collider.
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* s = PhysicsWorld::Impl::Resolve(r.m_collisionObject, part);
        // A refused hit returns the old fraction, which leaves the ray at its length; a masked-out
        // wall thus does not hide what stands behind it.
        if (!s || !f.w->Accepts(s->collider, f.mask, f.triggers)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = s;
        // Bullet says in which space the normal comes; a local one is turned by the object's
        // rotation alone, as a direction has no position.
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        triangle = s->standalone() ? part : -1;
        return r.m_hitFraction;
    }
};

// Collects one hit per collider. The callbacks leave m_closestHitFraction at Bullet's starting
// value of 1, so the ray keeps its full length.
struct AllRay final : btCollisionWorld::RayResultCallback {
    RayFilter f;
    struct Hit {
        ColliderState* s;
        btScalar fraction;
        btVector3 normal;
        int triangle;
    };
    std::vector<Hit> hits;
    explicit AllRay(RayFilter filter) : f(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayMatch(*f.w, static_cast<const btCollisionObject*>(proxy->m_clientObject), f.mask,
                              f.triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* s = PhysicsWorld::Impl::Resolve(r.m_collisionObject, part);
        if (!s || !f.w->Accepts(s->collider, f.mask, f.triggers)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A mesh reports every triangle it crosses; keep one hit per collider, its nearest.
        for (Hit& h : hits) {
            if (h.s != s) continue;
            // If a mesh reports 0.6 and then 0.2, the entry is replaced; in the other order it
            // stays.
            if (r.m_hitFraction < h.fraction) h = Hit{s, r.m_hitFraction, n, s->standalone() ? part : -1};
            return m_closestHitFraction;
        }
        hits.push_back(Hit{s, r.m_hitFraction, n, s->standalone() ? part : -1});
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
};

// Shared part of the two sphere sweeps: filtering, and dropping the colliders in exclude. That
// list is borrowed and must outlive the sweep; null excludes nothing.
struct SweepBase : btCollisionWorld::ConvexResultCallback {
    RayFilter f;
    const std::vector<ColliderState*>* exclude = nullptr;
    explicit SweepBase(RayFilter filter) : f(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayMatch(*f.w, static_cast<const btCollisionObject*>(proxy->m_clientObject), f.mask,
                              f.triggers);
    }
    ColliderState* Take(const btCollisionWorld::LocalConvexResult& r) const {
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* s = PhysicsWorld::Impl::Resolve(r.m_hitCollisionObject, part);
        if (!s || !f.w->Accepts(s->collider, f.mask, f.triggers)) return nullptr;
        if (exclude && std::find(exclude->begin(), exclude->end(), s) != exclude->end()) return nullptr;
        return s;
    }
    static btVector3 Normal(const btCollisionWorld::LocalConvexResult& r, bool inWorld) {
        return inWorld ? r.m_hitNormalLocal
                       : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    }
};

struct ClosestSweep final : SweepBase {
    ColliderState* hit = nullptr;
    btVector3 point, normal;
    using SweepBase::SweepBase;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        ColliderState* s = Take(r);
        if (!s) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = s;
        // The point is used as it comes, as world space, which is also how Bullet's own
        // closest-sweep callback reads it; only the normal may need turning.
        point = r.m_hitPointLocal;
        normal = Normal(r, normalInWorldSpace);
        return r.m_hitFraction;
    }
};

// Works like AllRay: the fraction is left alone and each collider keeps its nearest hit.
struct AllSweep final : SweepBase {
    struct Hit {
        ColliderState* s;
        btScalar fraction;
        btVector3 point, normal;
    };
    std::vector<Hit> hits;
    using SweepBase::SweepBase;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        ColliderState* s = Take(r);
        if (!s) return m_closestHitFraction;
        const Hit h{s, r.m_hitFraction, r.m_hitPointLocal, Normal(r, normalInWorldSpace)};
        for (Hit& old : hits) {
            if (old.s != s) continue;
            if (h.fraction < old.fraction) old = h;
            return m_closestHitFraction;
        }
        hits.push_back(h);
        return m_closestHitFraction;
    }
};

// Gathers the colliders touching a probe object, each once however many contact points it has.
struct Overlap final : btCollisionWorld::ContactResultCallback {
    RayFilter f;
    const btCollisionObject* self;
    std::vector<ColliderState*> found;
    Overlap(RayFilter filter, const btCollisionObject* query) : f(filter), self(query) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayMatch(*f.w, static_cast<const btCollisionObject*>(proxy->m_clientObject), f.mask,
                              f.triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Points within the collision margin are reported too; only touching counts.
        if (cp.getDistance() > 0.0f) return 0;
        // The probe may come on either side, so the other side and its matching index are picked
        // here. Mixing them up would resolve the wrong collider.
        const bool first = w0->getCollisionObject() == self;
        ColliderState* s = PhysicsWorld::Impl::Resolve(
            first ? w1->getCollisionObject() : w0->getCollisionObject(), first ? index1 : index0);
        if (!s || !f.w->Accepts(s->collider, f.mask, f.triggers)) return 0;
        if (std::find(found.begin(), found.end(), s) == found.end()) found.push_back(s);
        return 0;
    }
};

std::vector<ColliderState*> OverlapShape(PhysicsWorld::Impl& w, btCollisionShape* shape,
                                         const btTransform& pose, int mask, bool triggers) {
    btCollisionObject probe;
    probe.setCollisionShape(shape);
    probe.setWorldTransform(pose);
    // The callback needs the probe's address to tell it from what it touches.
    Overlap cb(RayFilter{&w, mask, triggers}, &probe);
    w.world.contactTest(&probe, cb);
    // The vector is a member of a local, so a plain return would copy it.
    return std::move(cb.found);
}

RaycastHit MakeHit(ColliderState* s, const btVector3& point, const btVector3& normal, float distance,
                   int triangle) {
    RaycastHit h;
    h.collider = s->collider;
    h.point = FromBt(point);
    // Normalising a zero vector would divide by zero, so it is passed on unchanged.
    h.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
    h.distance = distance;
    h.triangleIndex = triangle;
    return h;
}

bool CastRay(const Vector3& origin, const Vector3& direction, RaycastHit* hitInfo, float maxDistance,
             int mask, QueryTriggerInteraction q) {
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero()) return false;
    PhysicsWorld::Impl& w = World();
    // Hit fractions refer to len, so the same value must set both the end point and the distance:
    // with len 50 a fraction of 0.2 is a hit at 10.
    const float len = w.ClampLength(origin, maxDistance);
    if (len <= 0.0f) return false;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
    ClosestRay cb(RayFilter{&w, mask, w.HitTriggers(q)});
    w.world.rayTest(from, to, cb);
    // On a miss hitInfo is left as it was, so callers must look at the return value first.
    if (!cb.hit) return false;
    if (hitInfo) {
        const btScalar f = cb.m_closestHitFraction;
        *hitInfo = MakeHit(cb.hit, from.lerp(to, f), cb.normal, f * len, cb.triangle);
    }
    return true;
}

int CastRayAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& out,
               float maxDistance, int mask, QueryTriggerInteraction q) {
    // Cleared before any early return, so a refused call never leaves the hits of the previous
    // one.
    out.clear();
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero()) return 0;
    PhysicsWorld::Impl& w = World();
    const float len = w.ClampLength(origin, maxDistance);
    if (len <= 0.0f) return 0;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
    AllRay cb(RayFilter{&w, mask, w.HitTriggers(q)});
    w.world.rayTest(from, to, cb);
    out.reserve(cb.hits.size());
    // Hits stay in the order Bullet reported them, which need not be by distance.
    for (const AllRay::Hit& h : cb.hits)
        out.push_back(MakeHit(h.s, from.lerp(to, h.fraction), h.normal, h.fraction * len, h.triangle));
    return static_cast<int>(out.size());
}

}  // namespace

Vector3 Physics::gravity() {
    return PhysicsWorld::Current().impl().gravity;
}
void Physics::setGravity(const Vector3& value) {
    PhysicsWorld::Impl& w = PhysicsWorld::Current().impl();
    // Kept twice: gravity() reads this copy, while Bullet works with the one set on its world.
    w.gravity = value;
    w.world.setGravity(ToBt(value));
}
bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Current().impl().hitTriggers;
}
void Physics::setQueriesHitTriggers(bool value) {
    PhysicsWorld::Current().impl().hitTriggers = value;
}
bool Physics::autoSyncTransforms() {
    return PhysicsWorld::Current().impl().autoSync;
}
void Physics::setAutoSyncTransforms(bool value) {
    PhysicsWorld::Current().impl().autoSync = value;
}
void Physics::SyncTransforms() {
    // Syncs unconditionally, unlike the queries, which go through SyncIfStale.
    PhysicsWorld::Current().impl().Sync();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    return CastRay(origin, direction, nullptr, maxDistance, layerMask, q);
}
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hitInfo, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
    return CastRay(origin, direction, hitInfo, maxDistance, layerMask, q);
}
bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return CastRay(ray.origin(), ray.direction(), nullptr, maxDistance, layerMask, q);
}
bool Physics::Raycast(const Ray& ray, RaycastHit* hitInfo, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    return CastRay(ray.origin(), ray.direction(), hitInfo, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    CastRayAll(ray.origin(), ray.direction(), out, maxDistance, layerMask, q);
    return out;
}
std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    CastRayAll(origin, direction, out, maxDistance, layerMask, q);
    return out;
}
// The vector is emptied and refilled, so one reused from call to call can keep its memory; it
// still grows when there are more hits than it has room for.
int Physics::RaycastNonAlloc(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance,
                             int layerMask, QueryTriggerInteraction q) {
    return CastRayAll(ray.origin(), ray.direction(), results, maxDistance, layerMask, q);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction q) {
    return Linecast(start, end, nullptr, layerMask, q);
}
bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit* hitInfo, int layerMask,
                       QueryTriggerInteraction q) {
    const Vector3 d = end - start;
    const float len = d.magnitude();
    if (len <= 0.0f) return false;
    // Dividing by len gives the unit direction, and len as the limit stops the ray at the end
    // point. From (0, 0, 0) to (0, 0, 4) this casts along (0, 0, 1) for 4 units.
    return CastRay(start, d / len, hitInfo, len, layerMask, q);
}

namespace {

// Colliders the sphere overlaps where the cast starts, and the sweep beyond them.
void Sweep(const Vector3& origin, float radius, const Vector3& direction, float maxDistance, int mask,
           QueryTriggerInteraction q, bool all, std::vector<RaycastHit>& out) {
    out.clear();
    const Vector3 dir = direction.normalized();
    // The negated comparison refuses a radius of zero, a negative one and NaN.
    if (dir == Vector3::zero() || !(radius > 0.0f)) return;
    PhysicsWorld::Impl& w = World();
    const bool triggers = w.HitTriggers(q);
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    // Found before the sweep, which must skip them. A closest cast that starts inside a wall thus
    // ignores that wall and reports the next collider; the all form lists the wall at distance 0,
    // with the normal facing back along the cast.
    std::vector<ColliderState*> inside = OverlapShape(w, &sphere, from, mask, triggers);
    if (all)
        for (ColliderState* s : inside) out.push_back(MakeHit(s, from.getOrigin(), ToBt(-dir), 0.0f, -1));
    const float len = w.ClampLength(origin, maxDistance);
    // Returns only after the overlaps are stored, so a cast of no length still reports them in the
    // all form.
    if (len <= 0.0f) return;
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * len));
    const RayFilter filter{&w, mask, triggers};
    if (all) {
        AllSweep cb(filter);
        cb.exclude = &inside;
        w.world.convexSweepTest(&sphere, from, to, cb);
        // The distance is how far the centre travels: a sphere of radius 0.5 going head on at a
        // wall 10 away, with len 20, stops at fraction 0.475, distance 9.5.
        for (const AllSweep::Hit& h : cb.hits)
            out.push_back(MakeHit(h.s, h.point, h.normal, h.fraction * len, -1));
    } else {
        ClosestSweep cb(filter);
        cb.exclude = &inside;
        w.world.convexSweepTest(&sphere, from, to, cb);
        if (cb.hit) out.push_back(MakeHit(cb.hit, cb.point, cb.normal, cb.m_closestHitFraction * len, -1));
    }
}

}  // namespace

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hitInfo,
                         float maxDistance, int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    // With all set to false, Sweep stores at most one hit, so front() is the nearest.
    Sweep(origin, radius, direction, maxDistance, layerMask, q, false, hits);
    if (hits.empty()) return false;
    if (hitInfo) *hitInfo = hits.front();
    return true;
}
bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit* hitInfo, float maxDistance, int layerMask,
                         QueryTriggerInteraction q) {
    return SphereCast(ray.origin(), radius, ray.direction(), hitInfo, maxDistance, layerMask, q);
}
std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    // Overlaps at the start come first, then the swept hits in Bullet's order.
    Sweep(origin, radius, direction, maxDistance, layerMask, q, true, hits);
    return hits;
}
std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask,
                                               QueryTriggerInteraction q) {
    return SphereCastAll(ray.origin(), radius, ray.direction(), maxDistance, layerMask, q);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    // Unlike in a sphere cast, a radius of zero is allowed; it is raised to 1e-5 below and in
    // effect tests a point. Negative and NaN radii give an empty result.
    if (!(radius >= 0.0f)) return out;
    PhysicsWorld::Impl& w = World();
    btSphereShape sphere(std::max(radius, 1e-5f));
    for (ColliderState* s : OverlapShape(w, &sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)),
                                         layerMask, w.HitTriggers(q)))
        out.push_back(s->collider);
    return out;
}
bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction q) {
    return !OverlapSphere(center, radius, layerMask, q).empty();
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    // Signs are dropped and each half extent is raised to at least 1e-4, so a flat box still has
    // volume.
    const Vector3 h =
        Vector3::Max(Vector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)),
                     Vector3(1e-4f, 1e-4f, 1e-4f));
    PhysicsWorld::Impl& w = World();
    btBoxShape box(ToBt(h));
    // Bullet keeps a box's margin inside its extents, so it must stay smaller than the thinnest
    // half extent: for 0.02 it becomes 0.01, for 1 it is 0.04.
    box.setMargin(std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
    for (ColliderState* s : OverlapShape(w, &box, btTransform(ToBt(orientation.normalized()), ToBt(center)),
                                         layerMask, w.HitTriggers(q)))
        out.push_back(s->collider);
    return out;
}
bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                       int layerMask, QueryTriggerInteraction q) {
    return !OverlapBox(center, halfExtents, orientation, layerMask, q).empty();
}

}  // namespace engine
