#pragma once
// Bullet side of the physics world. Only engine/physics sources (and benchmarks comparing with
// raw Bullet) include this; public headers stay free of Bullet types.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class WorkerPool;

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.x(), q.y(), q.z(), q.w());
}

namespace detail {

// What a Bullet object's user index says its user pointer is.
enum : int { kUserCollider = 1, kUserBody = 2 };

// Broadphase groups (not layers: layers are tested by our callbacks at query time). Static and
// kinematic objects only pair with dynamic ones; triggers pair with nothing, their contacts are
// found with contactTest.
enum : int { kGroupStatic = 1 << 0, kGroupDynamic = 1 << 1 };

struct BodyState;
struct ColliderState;

// Bullet's two-tree broadphase with its pair search narrowed to what can pair at all. By the
// groups above only a dynamic body pairs with anything, so rather than colliding the tree of
// everything that moved lately (a whole crowd of kinematic units) with itself and with the
// tree of the rest, each dynamic body's box is looked up in both trees. Bullet still keeps the
// trees (refits, moves between the two, drops pairs that no longer overlap) exactly as before,
// so every cast and trigger test sees the same trees.
struct DynamicPairBroadphase final : btDbvtBroadphase {
    // Bodies that are dynamic and in the world, in the order they became so.
    const std::vector<BodyState*>* dynamicBodies = nullptr;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
};

// Bullet's dynamics world with its two per-step passes over every object cut down to what a
// crowd of kinematic units needs, with the same effect on the world:
// - the kinematic velocities are saved for the kinematic bodies only (Bullet walks every
//   object, the static ones too, to find them; each body's save stands alone);
// - a kinematic body's box in the broadphase is already built from its present pose (only a
//   sync moves one, and the sync refreshes its box), so the step hands Bullet that same box
//   instead of building it again; and for a body in the dynamic tree, where that call only
//   moves the proxy to the current stage, the step does just that (Restage). In the same
//   order, so Bullet's trees and lists change exactly as before.
struct CrowdDynamicsWorld final : btDiscreteDynamicsWorld {
    // userIndex2 of a kinematic body whose broadphase box matches its pose and shape.
    static constexpr int kBoxCurrent = 1;
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    const std::vector<btRigidBody*>* kinematicBodies = nullptr;  // kinematic and in the world
    btDbvtBroadphase* dbvt = nullptr;                            // the world's broadphase
    // Where the saves of a large crowd are shared out (each touches only its own body); null:
    // all on the stepping thread.
    WorkerPool* pool = nullptr;
    static constexpr int kThreadedSaveFrom = 512;
    static constexpr int kSaveChunk = 128;
    void updateAabbs() override;

protected:
    void saveKinematicState(btScalar timeStep) override;
};

// The physics side of one transform that carries colliders or a body: queues itself in its
// world's moved list when the transform moves, so a sync visits only what moved.
struct TransformLink final : Transform::Watcher {
    PhysicsWorld::Impl* world = nullptr;
    Transform* transform = nullptr;         // null once the transform is destroyed
    std::vector<ColliderState*> colliders;  // registered colliders on this transform
    BodyState* body = nullptr;
    bool queued = false;
    void OnTransformMoved() override;
    void OnTransformGone() override { transform = nullptr; }
};

// A standalone collider's Bullet object. Its user pointer is the collider's GameObject, so the
// per-candidate layer test of a query costs one load; the state is reached only for real hits.
struct ColliderObject final : btCollisionObject {
    ColliderState* state = nullptr;
};

struct ColliderState {
    Collider* collider = nullptr;
    bool terrain = false;  // a height field (placed without rotation); fixed with the collider's kind
    PhysicsWorld::Impl* world = nullptr;  // set while registered
    int index = -1;                       // place in the world's collider list

    std::unique_ptr<btCollisionShape> shape;  // in world units (scale baked in)
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::vector<float> heights;
    btTransform offset = btTransform::getIdentity();  // shape frame relative to the object pose
    Vector3 builtScale;
    float volume = 0.0f;
    bool shapeDirty = true;

    // Own object when standalone (no body, a trigger, or a mesh / height field).
    std::unique_ptr<ColliderObject> object;
    bool inWorld = false;
    BodyState* body = nullptr;  // compound child of this body
    int childIndex = -1;
    bool attachDirty = true;
    TransformLink* link = nullptr;
    std::uint64_t version = 0;                          // transform version last synced
    btTransform relative = btTransform::getIdentity();  // child frame relative to the body's object pose

    bool standalone() const { return body == nullptr; }
    ~ColliderState();
};

struct BodyState {
    Rigidbody* rb = nullptr;
    PhysicsWorld::Impl* world = nullptr;
    int index = -1;

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderState*> children;
    btTransform com = btTransform::getIdentity();  // centre of mass relative to the object pose
    bool inWorld = false;
    bool dirty = true;
    bool kinematic = false;        // as the body was last built (a change rebuilds it)
    bool dynamicListed = false;    // in the world's dynamic list
    bool kinematicListed = false;  // in the world's kinematic list
    TransformLink* link = nullptr;
    std::uint64_t version = 0;

    // What a sync left for the world once the body's own poses were set (see PrepareBody),
    // with the new broadphase box when there is one.
    enum class Left : std::uint8_t { Nothing, Box, OversizeBox, Rebuild };
    Left left = Left::Nothing;
    btVector3 boxMin{0, 0, 0}, boxMax{0, 0, 0};
    std::atomic<std::uint32_t> prepared{0};  // the threaded sync that last prepared it

    // Kept while there is no Bullet body yet and handed over when it is built.
    Vector3 velocity, angularVelocity;
    btVector3 force{0, 0, 0}, torque{0, 0, 0}, impulse{0, 0, 0}, torqueImpulse{0, 0, 0};
    btVector3 deltaV{0, 0, 0}, deltaW{0, 0, 0};
    bool pending = false;
    bool wantSleep = false;

    ~BodyState();
};

}  // namespace detail

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    detail::DynamicPairBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    detail::CrowdDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<detail::ColliderState*> colliders;
    std::vector<detail::BodyState*> bodies;
    std::vector<detail::BodyState*> dynamicBodies;  // dynamic and in the world (pair search)
    std::vector<btRigidBody*> kinematicBodies;      // kinematic and in the world (step)
    bool stale = true;                              // something may have moved since the last sync
    // Only the first sync checks everything; after it every change reaches the moved list (a
    // move through the transform's watcher, any other change through Requeue).
    bool fullScan = true;
    std::vector<detail::TransformLink*> moved;                    // transforms moved since the last sync
    std::vector<std::unique_ptr<detail::TransformLink>> retired;  // unlinked while queued
    // Scratch of an incremental sync: one bit per collider and per body that moved.
    std::vector<std::uint64_t> syncColliders, syncBodies;
    std::vector<detail::BodyState*> syncOrder;  // the moved bodies in list order
    std::uint32_t syncEpoch = 0;                // threaded syncs so far
    bool structureDirty = false;                // attachments to bodies need resolving
    bool autoSync = false;
    bool hitTriggers = true;
    // Large syncs and steps share their per-body work out to the worker pool (the result is the
    // same either way; off, everything runs on the calling thread).
    bool workerThreads = true;
    // Syncs of fewer moved bodies stay on the calling thread (most syncs outside the step move
    // a handful), and the rest go out in chunks of this many.
    static constexpr std::size_t kThreadedSyncFrom = 256;
    static constexpr int kSyncChunk = 32;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    std::uint64_t steps = 0;

    struct TriggerPair {
        std::uint64_t a = 0, b = 0;  // instance ids, a < b
        Ref<Collider> ca, cb;
    };
    std::vector<TriggerPair> triggerPairs;  // sorted by (a, b)
    Ref<Collider> pressed;

    void Register(detail::ColliderState* s);
    void Unregister(detail::ColliderState* s);
    void RegisterBody(detail::BodyState* b);
    void UnregisterBody(detail::BodyState* b);
    void MarkSubtreeDirty(Transform* root);

    void Sync();
    void SyncIfStale() {
        if (stale || autoSync || structureDirty) Sync();
    }
    // Something on this transform changed other than its place (a collider came, went or was
    // reshaped, a body was changed or lost a collider): it is put on the moved list so the next
    // sync looks at it, and at the body its colliders belong to. Visiting a link with nothing
    // changed calls nothing in Bullet, so queuing more than needed costs time, not results.
    void Requeue(detail::TransformLink* link) {
        stale = true;
        if (link && link->transform) link->OnTransformMoved();
    }
    void Step(float dt);
    void RaiseTriggers();

    // Whether a query with this mask and trigger rule may report the collider.
    static bool Accepts(const Collider* c, int layerMask, bool triggers);
    // The same test on a Bullet object before its shape is tested (a body passes when any of
    // its colliders could); reads the object's layer as it is now.
    static bool ObjectMayMatch(const btCollisionObject* obj, int layerMask, bool triggers);
    bool HitTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::UseGlobal ? hitTriggers : q == QueryTriggerInteraction::Collide;
    }
    // The collider a Bullet object (and compound child index) stands for, or null.
    static detail::ColliderState* Resolve(const btCollisionObject* obj, int childIndex);
    // Longest useful cast length from origin: to the far side of everything in the world.
    float ClampLength(const Vector3& origin, float maxDistance) const;

    // Internal helpers.
    void BuildShape(detail::ColliderState& s);
    void AddStandalone(detail::ColliderState& s);
    void RemoveStandalone(detail::ColliderState& s);
    void Detach(detail::ColliderState& s);
    void RebuildBody(detail::BodyState& b);
    void RemoveBody(detail::BodyState& b);
    void ResolveStructure();
    void SyncCollider(detail::ColliderState& s);
    void SyncBody(detail::BodyState& b) { FinishBody(b, PrepareBody(b)); }
    // A body's sync in two halves. The first touches only the body: its poses, its compound and
    // its new box; it may run for many bodies at once, on any threads, once the parents of
    // their transforms are clean. The second hands what is left to the world, in list order.
    detail::BodyState::Left PrepareBody(detail::BodyState& b);
    void FinishBody(detail::BodyState& b, detail::BodyState::Left left);
    void SyncBodies();
    detail::TransformLink* Link(Transform* t, detail::ColliderState* c, detail::BodyState* b);
    void Unlink(detail::TransformLink*& link, detail::ColliderState* c, detail::BodyState* b);
};

namespace detail {
// World pose of an object (position, rotation) as a Bullet transform.
btTransform PoseOf(const Transform* t);
}  // namespace detail

}  // namespace engine
