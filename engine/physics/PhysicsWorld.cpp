#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/WorkerPool.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld_impl.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace engine {

using detail::BodyState;
using detail::ColliderState;

namespace detail {

btTransform PoseOf(const Transform* t) {
    return btTransform(ToBt(t->rotation()), ToBt(t->position()));
}

ColliderState::~ColliderState() {
    if (world) world->Unregister(this);
}

BodyState::~BodyState() {
    if (world) world->UnregisterBody(this);
}

namespace {
// Pairs one dynamic body's proxy with every leaf its box meets (the pair cache applies the
// group filter, as it does for Bullet's own search).
struct PairWith final : btDbvt::ICollide {
    btDbvtBroadphase* broadphase = nullptr;
    btDbvtProxy* proxy = nullptr;
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        if (other == proxy) return;
        broadphase->m_paircache->addOverlappingPair(proxy, other);
        ++broadphase->m_newpairs;
    }
};
}  // namespace

void DynamicPairBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    if (dynamicBodies) {
        PairWith pairs;
        pairs.broadphase = this;
        for (const BodyState* b : *dynamicBodies) {
            auto* proxy = static_cast<btDbvtProxy*>(b->body->getBroadphaseHandle());
            if (!proxy || !proxy->leaf) continue;
            pairs.proxy = proxy;
            for (btDbvt& set : m_sets)
                if (set.m_root) set.collideTV(set.m_root, proxy->leaf->volume, pairs);
        }
    }
    // Bullet's own pass without its tree-against-tree search (the pairs are found above): it
    // refits the trees, moves what stood still into the fixed tree and drops stale pairs.
    const bool deferred = m_deferedcollide;
    m_deferedcollide = false;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    m_deferedcollide = deferred;
}

void CrowdDynamicsWorld::saveKinematicState(btScalar timeStep) {
    const auto save = [&](int begin, int end, int) {
        for (int i = begin; i < end; ++i) {
            btRigidBody* body = (*kinematicBodies)[static_cast<std::size_t>(i)];
            if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
                body->saveKinematicState(timeStep);
        }
    };
    const int n = static_cast<int>(kinematicBodies->size());
    if (pool && n >= kThreadedSaveFrom)
        pool->ParallelFor(n, kSaveChunk, save);
    else
        save(0, n, 0);
}

namespace {
// What btDbvtBroadphase::setAabb does to a proxy in its dynamic tree that is handed the very
// box it has: the tree leaf of such a proxy always holds a box at least that large (every
// path that sets it there sets the proxy's box, or a smaller one inside it), so the tree is
// left as it is and only the proxy's stage changes: it is counted, unlinked from its stage
// list and put first in the current one.
void Restage(btDbvtBroadphase& bp, btDbvtProxy* p) {
    ++bp.m_updates_call;
    if (p->links[0])
        p->links[0]->links[1] = p->links[1];
    else
        bp.m_stageRoots[p->stage] = p->links[1];
    if (p->links[1]) p->links[1]->links[0] = p->links[0];
    p->stage = bp.m_stageCurrent;
    p->links[0] = nullptr;
    p->links[1] = bp.m_stageRoots[bp.m_stageCurrent];
    if (p->links[1]) p->links[1]->links[0] = p;
    bp.m_stageRoots[bp.m_stageCurrent] = p;
}
}  // namespace

void CrowdDynamicsWorld::updateAabbs() {
    const int n = m_collisionObjects.size();
    for (int i = 0; i < n; ++i) {
        if (i + 8 < n) __builtin_prefetch(m_collisionObjects[i + 8]);
        if (i + 4 < n) __builtin_prefetch(m_collisionObjects[i + 4]->getBroadphaseHandle());
        btCollisionObject* obj = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !obj->isActive()) continue;
        if (obj->getUserIndex2() == kBoxCurrent) {
            auto* proxy = static_cast<btDbvtProxy*>(obj->getBroadphaseHandle());
            if (proxy->stage != btDbvtBroadphase::STAGECOUNT) {
                Restage(*dbvt, proxy);
            } else {
                // In the fixed tree: setAabb moves it back to the dynamic one.
                const btVector3 mn = proxy->m_aabbMin, mx = proxy->m_aabbMax;
                m_broadphasePairCache->setAabb(proxy, mn, mx, m_dispatcher1);
            }
            continue;
        }
        updateSingleAabb(obj);
        if (obj->isKinematicObject() && obj->getUserIndex() == kUserBody) obj->setUserIndex2(kBoxCurrent);
    }
}

}  // namespace detail

namespace {

Vector3 Abs(const Vector3& v) {
    return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

// The transform a link watches; the component's own while it has no link.
const Transform* LinkedTransform(const detail::TransformLink* link, const Component* owner) {
    return link && link->transform ? link->transform : owner->transform();
}

// Height fields ignore rotation and scale; every other shape sits at the object's pose plus
// its (scaled) centre offset.
btTransform ColliderPose(const ColliderState& s) {
    const Transform* t = LinkedTransform(s.link, s.collider);
    if (s.terrain) return btTransform(btQuaternion::getIdentity(), ToBt(t->position())) * s.offset;
    return detail::PoseOf(t) * s.offset;
}

bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    const btScalar d = a.getRotation().dot(b.getRotation());
    return std::fabs(d) > 1.0f - 1e-7f;
}

// Linear damping as Bullet applies it per second, matched so a body loses the same speed per
// step as with the usual drag model v *= 1 / (1 + drag * dt).
btScalar DampingFor(float drag, float dt) {
    if (drag <= 0.0f) return 0.0f;
    const double perStep = 1.0 / (1.0 + static_cast<double>(drag) * dt);
    return static_cast<btScalar>(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

void DropQueuedForces(BodyState& b) {
    b.pending = false;
    b.force = b.torque = b.impulse = b.torqueImpulse = b.deltaV = b.deltaW = btVector3(0, 0, 0);
}

bool CompoundChildKind(ColliderKind k) {
    return k == ColliderKind::Box || k == ColliderKind::Sphere || k == ColliderKind::Capsule;
}

}  // namespace

// ---------------------------------------------------------------- world

PhysicsWorld::Impl::Impl() {
    world.setGravity(ToBt(gravity));
    // Static colliders do not move unless their transform does; we update those by hand.
    world.setForceUpdateAllAabbs(false);
    // Pairs are searched once per step, for the dynamic bodies only (DynamicPairBroadphase),
    // instead of each time a box moves: a crowd moves hundreds of kinematic units between steps,
    // and each immediate search walked both trees for a unit that pairs only with the few
    // dynamic bodies. The trees, and with them every cast and trigger test, are the same.
    broadphase.m_deferedcollide = true;
    broadphase.dynamicBodies = &dynamicBodies;
    world.kinematicBodies = &kinematicBodies;
    world.dbvt = &broadphase;
}

PhysicsWorld::Impl::~Impl() {
    for (BodyState* b : bodies) {
        RemoveBody(*b);
        for (ColliderState* c : b->children) c->body = nullptr;
        b->children.clear();
        Unlink(b->link, nullptr, b);
        b->world = nullptr;
        b->index = -1;
    }
    for (ColliderState* s : colliders) {
        RemoveStandalone(*s);
        Unlink(s->link, s, nullptr);
        s->world = nullptr;
        s->index = -1;
    }
}

void PhysicsWorld::Impl::Register(ColliderState* s) {
    if (s->world) return;
    s->world = this;
    s->index = static_cast<int>(colliders.size());
    colliders.push_back(s);
    s->link = Link(s->collider->transform(), s, nullptr);
    s->attachDirty = true;
    structureDirty = true;
    Requeue(s->link);
}

void PhysicsWorld::Impl::Unregister(ColliderState* s) {
    if (s->world != this) return;
    if (s->body) Detach(*s);
    RemoveStandalone(*s);
    const int i = s->index;
    colliders[static_cast<std::size_t>(i)] = colliders.back();
    colliders[static_cast<std::size_t>(i)]->index = i;
    colliders.pop_back();
    Unlink(s->link, s, nullptr);
    s->world = nullptr;
    s->index = -1;
    // Out of Bullet already; a body it belonged to was queued by Detach.
    stale = true;
}

void PhysicsWorld::Impl::RegisterBody(BodyState* b) {
    if (b->world) return;
    b->world = this;
    b->index = static_cast<int>(bodies.size());
    bodies.push_back(b);
    b->link = Link(b->rb->transform(), nullptr, b);
    b->dirty = true;
    MarkSubtreeDirty(b->rb->transform());
    Requeue(b->link);
}

void PhysicsWorld::Impl::UnregisterBody(BodyState* b) {
    if (b->world != this) return;
    for (ColliderState* c : b->children) {
        c->body = nullptr;
        c->childIndex = -1;
        c->attachDirty = true;
    }
    b->children.clear();
    RemoveBody(*b);
    const int i = b->index;
    bodies[static_cast<std::size_t>(i)] = bodies.back();
    bodies[static_cast<std::size_t>(i)]->index = i;
    bodies.pop_back();
    Unlink(b->link, nullptr, b);
    b->world = nullptr;
    b->index = -1;
    // Its colliders are placed again when the structure is resolved (on their own, or in the
    // body above, which is then queued).
    if (b->rb->gameObject()) MarkSubtreeDirty(b->rb->transform());
    structureDirty = true;
    stale = true;
}

void PhysicsWorld::Impl::MarkSubtreeDirty(Transform* root) {
    for (Collider* c : root->GetComponentsInChildren<Collider>(true)) {
        ColliderState* s = c->state();
        if (s->world == this) s->attachDirty = true;
    }
    structureDirty = true;
    stale = true;
}

void PhysicsWorld::Impl::BuildShape(ColliderState& s) {
    Collider* c = s.collider;
    const Vector3 scale = c->transform()->lossyScale();
    const Vector3 as = Abs(scale);
    s.builtScale = scale;
    s.shape.reset();
    s.meshData.reset();
    s.offset = btTransform::getIdentity();
    s.volume = 0.0f;
    constexpr float kMin = 1e-4f;
    switch (c->kind()) {
        case ColliderKind::Box: {
            auto* box = static_cast<BoxCollider*>(c);
            const Vector3 half =
                Vector3::Max(Abs(Vector3::Scale(box->size(), as)) * 0.5f, Vector3(kMin, kMin, kMin));
            auto shape = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet keeps the margin inside the box; thin boxes need a thinner one.
            shape->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
            s.shape = std::move(shape);
            s.offset.setOrigin(ToBt(Vector3::Scale(box->center(), scale)));
            s.volume = 8.0f * half.x * half.y * half.z;
            break;
        }
        case ColliderKind::Sphere: {
            auto* sph = static_cast<SphereCollider*>(c);
            const float r = std::max(kMin, std::fabs(sph->radius()) * std::max({as.x, as.y, as.z}));
            s.shape = std::make_unique<btSphereShape>(r);
            s.offset.setOrigin(ToBt(Vector3::Scale(sph->center(), scale)));
            s.volume = 4.18879f * r * r * r;
            break;
        }
        case ColliderKind::Capsule: {
            auto* cap = static_cast<CapsuleCollider*>(c);
            const int axis = cap->direction();
            const float along = as[axis];
            const float across = std::max(as[(axis + 1) % 3], as[(axis + 2) % 3]);
            const float r = std::max(kMin, std::fabs(cap->radius()) * across);
            const float cyl = std::max(0.0f, std::fabs(cap->height()) * along - 2.0f * r);
            if (axis == 0)
                s.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 2)
                s.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            else
                s.shape = std::make_unique<btCapsuleShape>(r, cyl);
            s.offset.setOrigin(ToBt(Vector3::Scale(cap->center(), scale)));
            s.volume = 3.14159f * r * r * cyl + 4.18879f * r * r * r;
            break;
        }
        case ColliderKind::Mesh: {
            auto* mesh = static_cast<MeshCollider*>(c);
            s.meshVertices.clear();
            s.meshVertices.reserve(mesh->vertices().size() * 3);
            for (const Vector3& v : mesh->vertices()) {
                const Vector3 p = Vector3::Scale(v, scale);
                s.meshVertices.insert(s.meshVertices.end(), {p.x, p.y, p.z});
            }
            s.meshIndices = mesh->triangles();
            if (s.meshIndices.size() < 3) {
                s.shape = std::make_unique<btEmptyShape>();
                break;
            }
            s.meshData = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(),
                static_cast<int>(3 * sizeof(int)), static_cast<int>(mesh->vertices().size()),
                s.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
            s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshData.get(), true, true);
            break;
        }
        case ColliderKind::Terrain: {
            auto* terrain = static_cast<TerrainCollider*>(c);
            if (terrain->heights().empty()) {
                s.shape = std::make_unique<btEmptyShape>();
                break;
            }
            s.heights = terrain->heights();
            auto [lo, hi] = std::minmax_element(s.heights.begin(), s.heights.end());
            float minH = *lo, maxH = *hi;
            if (maxH - minH < 1e-3f) maxH = minH + 1e-3f;
            const int rx = terrain->resolutionX(), rz = terrain->resolutionZ();
            auto shape =
                std::make_unique<btHeightfieldTerrainShape>(rx, rz, s.heights.data(), minH, maxH, 1, false);
            shape->setLocalScaling(btVector3(terrain->sizeX() / static_cast<float>(rx - 1), 1.0f,
                                             terrain->sizeZ() / static_cast<float>(rz - 1)));
            s.shape = std::move(shape);
            // Bullet centres the grid on the shape origin; ours starts at the object's origin.
            s.offset.setOrigin(
                btVector3(terrain->sizeX() * 0.5f, (minH + maxH) * 0.5f, terrain->sizeZ() * 0.5f));
            break;
        }
    }
    s.shapeDirty = false;
}

void PhysicsWorld::Impl::AddStandalone(ColliderState& s) {
    if (s.inWorld) return;
    if (!s.shape || s.shapeDirty) BuildShape(s);
    if (!s.object) s.object = std::make_unique<detail::ColliderObject>();
    detail::ColliderObject* obj = s.object.get();
    obj->state = &s;
    obj->setCollisionShape(s.shape.get());
    obj->setUserPointer(s.collider->gameObject());
    obj->setUserIndex(detail::kUserCollider);
    const btTransform pose = ColliderPose(s);
    obj->setWorldTransform(pose);
    obj->setInterpolationWorldTransform(pose);
    obj->setFriction(0.6f);
    const bool trigger = s.collider->isTrigger();
    obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                           (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    world.addCollisionObject(obj, detail::kGroupStatic, trigger ? 0 : detail::kGroupDynamic);
    // Asleep, so the world neither refreshes its box every step nor tests it against other
    // sleepers; dynamic bodies still collide with it.
    obj->forceActivationState(ISLAND_SLEEPING);
    s.inWorld = true;
    s.version = s.collider->transform()->worldVersion();
}

void PhysicsWorld::Impl::RemoveStandalone(ColliderState& s) {
    if (!s.inWorld) return;
    world.removeCollisionObject(s.object.get());
    s.inWorld = false;
}

void PhysicsWorld::Impl::Detach(ColliderState& s) {
    BodyState* b = s.body;
    if (!b) return;
    auto it = std::find(b->children.begin(), b->children.end(), &s);
    if (it != b->children.end()) b->children.erase(it);
    for (std::size_t i = 0; i < b->children.size(); ++i) b->children[i]->childIndex = static_cast<int>(i);
    s.body = nullptr;
    s.childIndex = -1;
    b->dirty = true;
    Requeue(b->link);
}

void PhysicsWorld::Impl::RemoveBody(BodyState& b) {
    if (b.body) {
        b.velocity = FromBt(b.body->getLinearVelocity());
        b.angularVelocity = FromBt(b.body->getAngularVelocity());
        if (b.inWorld) world.removeRigidBody(b.body.get());
    }
    if (b.dynamicListed) {
        std::erase(dynamicBodies, &b);
        b.dynamicListed = false;
    }
    if (b.kinematicListed) {
        std::erase(kinematicBodies, b.body.get());
        b.kinematicListed = false;
    }
    b.inWorld = false;
    b.body.reset();
    b.compound.reset();
}

void PhysicsWorld::Impl::RebuildBody(BodyState& b) {
    const bool wasSleeping = b.body && !b.body->isActive();
    RemoveBody(b);
    Rigidbody* rb = b.rb;
    const Transform* t = rb->transform();
    const btTransform bodyPose = detail::PoseOf(t);
    const btTransform inv = bodyPose.inverse();

    btVector3 comPos(0, 0, 0);
    float totalVolume = 0.0f;
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        ColliderState* c = b.children[i];
        c->childIndex = static_cast<int>(i);
        if (!c->shape || c->shapeDirty) BuildShape(*c);
        c->relative = inv * ColliderPose(*c);
        c->version = c->collider->transform()->worldVersion();
        const float w = std::max(c->volume, 1e-6f);
        comPos += c->relative.getOrigin() * w;
        totalVolume += w;
    }
    b.com = btTransform::getIdentity();
    if (totalVolume > 0.0f) b.com.setOrigin(comPos / totalVolume);

    btCollisionShape* shape = nullptr;
    const bool kinematic = rb->isKinematic();
    b.kinematic = kinematic;
    if (kinematic) DropQueuedForces(b);
    const float mass = kinematic ? 0.0f : rb->mass();
    btVector3 inertia(0, 0, 0);
    if (!b.children.empty()) {
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
        const btTransform comInv = b.com.inverse();
        for (ColliderState* c : b.children) b.compound->addChildShape(comInv * c->relative, c->shape.get());
        shape = b.compound.get();
        if (!kinematic) b.compound->calculateLocalInertia(mass, inertia);
    } else {
        if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
        shape = b.empty.get();
        if (!kinematic) inertia = btVector3(0.4f, 0.4f, 0.4f) * mass;
    }

    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody* body = b.body.get();
    body->setUserPointer(&b);
    body->setUserIndex(detail::kUserBody);
    const btTransform pose = bodyPose * b.com;
    body->setCenterOfMassTransform(pose);
    body->setInterpolationWorldTransform(pose);

    int group = detail::kGroupDynamic, mask = detail::kGroupStatic | detail::kGroupDynamic;
    if (kinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
        group = detail::kGroupStatic;
        mask = detail::kGroupDynamic;
    }
    if (b.children.empty()) mask = 0;
    if (!rb->useGravity()) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world.addRigidBody(body, group, mask);
    if (kinematic) {
        kinematicBodies.push_back(body);
        b.kinematicListed = true;
    } else {
        dynamicBodies.push_back(&b);
        b.dynamicListed = true;
    }
    if (!rb->useGravity()) body->setGravity(btVector3(0, 0, 0));

    const float dt = Time::fixedDeltaTime() > 0.0f ? Time::fixedDeltaTime() : 0.02f;
    body->setDamping(DampingFor(rb->drag(), dt), DampingFor(rb->angularDrag(), dt));
    const int k = static_cast<int>(rb->constraints());
    body->setLinearFactor(btVector3((k & 2) ? 0 : 1, (k & 4) ? 0 : 1, (k & 8) ? 0 : 1));
    body->setAngularFactor(btVector3((k & 16) ? 0 : 1, (k & 32) ? 0 : 1, (k & 64) ? 0 : 1));
    if (!kinematic) {
        body->setLinearVelocity(ToBt(b.velocity));
        body->setAngularVelocity(ToBt(b.angularVelocity));
        if (wasSleeping || b.wantSleep) {
            body->setActivationState(ISLAND_SLEEPING);
            b.wantSleep = false;
        }
    }
    b.inWorld = true;
    b.dirty = false;
    b.version = t->worldVersion();
}

void PhysicsWorld::Impl::ResolveStructure() {
    for (ColliderState* s : colliders) {
        if (!s->attachDirty) continue;
        s->attachDirty = false;
        BodyState* target = nullptr;
        Collider* c = s->collider;
        for (Transform* t = c->transform(); t && !target; t = t->parent()) {
            Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
            if (rb && rb->state()->world == this) target = rb->state();
        }
        // Triggers, meshes and height fields stay objects of their own that follow their
        // transform: Bullet cannot mark one compound child as a trigger, and concave children
        // would hide which collider a hit belongs to.
        if (target && (c->isTrigger() || !CompoundChildKind(c->kind()))) {
            if (!c->isTrigger() && !target->rb->isKinematic())
                Log::Warning("Physics: collider on '", c->name(), "' cannot be part of the dynamic body '",
                             target->rb->name(), "'; it stays static");
            target = nullptr;
        }
        if (target != s->body) {
            if (s->body) Detach(*s);
            if (target) {
                RemoveStandalone(*s);
                s->body = target;
                s->childIndex = static_cast<int>(target->children.size());
                target->children.push_back(s);
                target->dirty = true;
                Requeue(target->link);
            }
        }
        if (!s->body) AddStandalone(*s);
    }
    structureDirty = false;
}

void detail::TransformLink::OnTransformMoved() {
    if (queued) return;
    queued = true;
    world->moved.push_back(this);
}

detail::TransformLink* PhysicsWorld::Impl::Link(Transform* t, ColliderState* c, BodyState* b) {
    auto* link = static_cast<detail::TransformLink*>(t->watcher());
    if (!link) {
        link = new detail::TransformLink;
        link->world = this;
        link->transform = t;
        t->setWatcher(link);
    }
    if (c) link->colliders.push_back(c);
    if (b) link->body = b;
    return link;
}

void PhysicsWorld::Impl::Unlink(detail::TransformLink*& link, ColliderState* c, BodyState* b) {
    if (!link) return;
    detail::TransformLink* l = link;
    link = nullptr;
    if (c) std::erase(l->colliders, c);
    if (b && l->body == b) l->body = nullptr;
    if (!l->colliders.empty() || l->body) return;
    if (l->transform) l->transform->setWatcher(nullptr);
    l->transform = nullptr;
    // Still in the moved list: freed when the list is next drained.
    if (l->queued)
        retired.emplace_back(l);
    else
        delete l;
}

void PhysicsWorld::Impl::SyncCollider(ColliderState& s) {
    const Transform* t = s.collider->transform();
    const std::uint64_t v = t->worldVersion();
    if (s.shapeDirty || (v != s.version && t->lossyScale() != s.builtScale)) {
        RemoveStandalone(s);
        BuildShape(s);
        AddStandalone(s);
        return;
    }
    if (!s.inWorld) AddStandalone(s);
    if (v != s.version) {
        const btTransform pose = ColliderPose(s);
        s.object->setWorldTransform(pose);
        s.object->setInterpolationWorldTransform(pose);
        world.updateSingleAabb(s.object.get());
        s.version = v;
    }
}

BodyState::Left PhysicsWorld::Impl::PrepareBody(BodyState& b) {
    // Through the links: a sync visits every moved unit, and the link is already at hand where
    // the component would be two more loads away.
    const Transform* t = LinkedTransform(b.link, b.rb);
    if (!b.dirty) {
        for (ColliderState* c : b.children) {
            const Transform* ct = LinkedTransform(c->link, c->collider);
            if (c->shapeDirty || (ct->worldVersion() != c->version && ct->lossyScale() != c->builtScale)) {
                b.dirty = true;
                break;
            }
        }
    }
    if (b.dirty) return BodyState::Left::Rebuild;
    const btTransform bodyPose = detail::PoseOf(t);
    btTransform toBody;  // bodyPose.inverse(), made once and only when a child is looked at
    bool haveToBody = false;
    bool childMoved = false;
    for (ColliderState* c : b.children) {
        const Transform* ct = LinkedTransform(c->link, c->collider);
        const std::uint64_t cv = ct->worldVersion();
        if (cv == c->version) continue;
        c->version = cv;
        if (!haveToBody) {
            toBody = bodyPose.inverse();
            haveToBody = true;
        }
        // A collider on the body's own transform (every unit's) is placed from the very pose
        // just read: the same numbers ColliderPose would give, without reading it all again.
        const btTransform rel = toBody * (ct == t ? bodyPose * c->offset : ColliderPose(*c));
        if (SamePose(rel, c->relative)) continue;
        c->relative = rel;
        b.compound->updateChildTransform(c->childIndex, b.com.inverse() * rel, false);
        childMoved = true;
    }
    if (childMoved) b.compound->recalculateLocalAabb();
    const std::uint64_t v = t->worldVersion();
    if (v == b.version && !childMoved) return BodyState::Left::Nothing;
    const btTransform pose = bodyPose * b.com;
    btRigidBody* body = b.body.get();
    if (b.kinematic) {
        // The interpolation pose stays where the last step left it, so the step derives the
        // kinematic velocity that pushes dynamic bodies.
        body->setWorldTransform(pose);
        body->setUserIndex2(detail::CrowdDynamicsWorld::kBoxCurrent);
    } else if (v != b.version) {
        body->setCenterOfMassTransform(pose);
        body->setInterpolationWorldTransform(pose);
        body->activate(true);
    }
    b.version = v;
    // The box btCollisionWorld::updateSingleAabb would hand the broadphase, made the same way.
    btVector3 mn, mx;
    body->getCollisionShape()->getAabb(body->getWorldTransform(), mn, mx);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    mn -= threshold;
    mx += threshold;
    if (world.getDispatchInfo().m_useContinuous && !body->isStaticOrKinematicObject()) {
        btVector3 mn2, mx2;
        body->getCollisionShape()->getAabb(body->getInterpolationWorldTransform(), mn2, mx2);
        mn2 -= threshold;
        mx2 += threshold;
        mn.setMin(mn2);
        mx.setMax(mx2);
    }
    // Bullet takes a huge box for a fault and switches the body off: left to Bullet's own call.
    if (!body->isStaticObject() && !((mx - mn).length2() < btScalar(1e12))) return BodyState::Left::OversizeBox;
    b.boxMin = mn;
    b.boxMax = mx;
    return BodyState::Left::Box;
}

void PhysicsWorld::Impl::FinishBody(BodyState& b, BodyState::Left left) {
    switch (left) {
        case BodyState::Left::Nothing:
            break;
        case BodyState::Left::Box:
            world.getBroadphase()->setAabb(b.body->getBroadphaseHandle(), b.boxMin, b.boxMax, world.getDispatcher());
            break;
        case BodyState::Left::OversizeBox:
            world.updateSingleAabb(b.body.get());
            break;
        case BodyState::Left::Rebuild:
            RebuildBody(b);
            break;
    }
}

namespace {
void PrefetchLines(const void* p, int lines) {
    for (int i = 0; i < lines; ++i) __builtin_prefetch(static_cast<const char*>(p) + 64 * i);
}
// What SyncBody reads of a body besides its state, fetched in two rounds: what the state
// points to (once the state has arrived), then what those point to.
void PrefetchPointees(const BodyState& b) {
    __builtin_prefetch(b.link);
    if (!b.children.empty()) __builtin_prefetch(b.children.data());
    PrefetchLines(b.body.get(), 3);
}
void PrefetchSecondRound(const BodyState& b) {
    if (b.link && b.link->transform) PrefetchLines(b.link->transform, 4);
    if (!b.children.empty()) PrefetchLines(b.children.front(), 4);
    if (const btRigidBody* body = b.body.get()) __builtin_prefetch(body->getBroadphaseHandle());
}

void SetBit(std::vector<std::uint64_t>& bits, int i) {
    bits[static_cast<std::size_t>(i) >> 6] |= std::uint64_t{1} << (i & 63);
}
// Calls f(i) for every set bit, lowest first.
template <typename F>
void ForEachBit(const std::vector<std::uint64_t>& bits, F&& f) {
    for (std::size_t w = 0; w < bits.size(); ++w)
        for (std::uint64_t word = bits[w]; word != 0; word &= word - 1)
            f(static_cast<int>(w * 64 + static_cast<std::size_t>(std::countr_zero(word))));
}
}  // namespace

void PhysicsWorld::Impl::Sync() {
    if (structureDirty) ResolveStructure();
    if (fullScan) {
        fullScan = false;
        for (detail::TransformLink* l : moved) l->queued = false;
        moved.clear();
        retired.clear();
        for (ColliderState* s : colliders)
            if (!s->body) SyncCollider(*s);
        for (BodyState* b : bodies) SyncBody(*b);
        stale = false;
        return;
    }
    stale = false;
    if (moved.empty()) return;
    // Only what moved, in the order a full scan would visit it, so Bullet sees the same calls:
    // a bit per list place, read back in order (a crowd moves most of the bodies, and sorting
    // their places cost more than the bits).
    syncColliders.assign((colliders.size() + 63) / 64, 0);
    syncBodies.assign((bodies.size() + 63) / 64, 0);
    // The links and what they point to lie all over memory: fetched a few links ahead.
    const std::size_t count = moved.size();
    for (std::size_t k = 0; k < count; ++k) {
        if (k + 8 < count) __builtin_prefetch(moved[k + 8]);
        if (k + 4 < count) {
            const detail::TransformLink* ahead = moved[k + 4];
            if (!ahead->colliders.empty()) __builtin_prefetch(ahead->colliders.data());
            __builtin_prefetch(ahead->body);
        }
        if (k + 2 < count) {
            const detail::TransformLink* ahead = moved[k + 2];
            if (!ahead->colliders.empty()) __builtin_prefetch(ahead->colliders.front());
        }
        detail::TransformLink* l = moved[k];
        l->queued = false;
        const Transform* t = l->transform;
        if (!t) continue;
        for (ColliderState* s : l->colliders) {
            if (s->body)
                SetBit(syncBodies, s->body->index);
            else
                SetBit(syncColliders, s->index);
        }
        if (l->body) SetBit(syncBodies, l->body->index);
    }
    moved.clear();
    retired.clear();
    ForEachBit(syncColliders, [&](int i) { SyncCollider(*colliders[static_cast<std::size_t>(i)]); });
    syncOrder.clear();
    ForEachBit(syncBodies, [&](int i) { syncOrder.push_back(bodies[static_cast<std::size_t>(i)]); });
    SyncBodies();
}

namespace {
// A crowd's bodies, their colliders, transforms and Bullet objects lie all over memory, and a
// sync visits most of them once: what a body a few places ahead will read is fetched while
// this one is synced, a round of pointers at a time.
void PrefetchAhead(BodyState* const* order, std::size_t k, std::size_t n) {
    if (k + 6 < n) PrefetchLines(order[k + 6], 3);
    if (k + 4 < n) PrefetchPointees(*order[k + 4]);
    if (k + 2 < n) PrefetchSecondRound(*order[k + 2]);
}
}  // namespace

void PhysicsWorld::Impl::SyncBodies() {
    const std::size_t n = syncOrder.size();
    BodyState* const* order = syncOrder.data();
    WorkerPool* pool = workerThreads ? &WorkerPool::Shared() : nullptr;
    if (!pool || pool->lanes() == 1 || n < kThreadedSyncFrom) {
        for (std::size_t k = 0; k < n; ++k) {
            PrefetchAhead(order, k, n);
            SyncBody(*order[k]);
        }
        return;
    }
    // A transform builds its world pose on first read after a move, from its parent's: with
    // every body's parent built here first, the bodies' halves below only ever build poses
    // inside their own subtrees, which no other body reads. (A body below another body has
    // that body on its parent chain, so it is built here too.)
    for (std::size_t k = 0; k < n; ++k) {
        if (k + 8 < n) __builtin_prefetch(order[k + 8]);
        if (k + 4 < n && order[k + 4]->link && order[k + 4]->link->transform)
            __builtin_prefetch(order[k + 4]->link->transform);
        const Transform* t = LinkedTransform(order[k]->link, order[k]->rb);
        if (const Transform* p = t->parent()) p->localToWorldMatrix();
    }
    // The workers prepare the bodies while this thread hands each prepared one to the world,
    // in list order, as a sync on one thread makes its calls. A rebuild touches the world as a
    // whole: it waits until every body is prepared.
    const std::uint32_t epoch = ++syncEpoch;
    std::size_t finished = 0;
    pool->ParallelForAlongside(
        static_cast<int>(n), kSyncChunk,
        [&](int begin, int end, int) {
            const auto b = static_cast<std::size_t>(begin), e = static_cast<std::size_t>(end);
            for (std::size_t k = b; k < e; ++k) {
                PrefetchAhead(order + b, k - b, e - b);
                order[k]->left = PrepareBody(*order[k]);
                order[k]->prepared.store(epoch, std::memory_order_release);
            }
        },
        [&] {
            for (; finished < n; ++finished) {
                BodyState& b = *order[finished];
                while (b.prepared.load(std::memory_order_acquire) != epoch) WorkerPool::Pause();
                if (b.left == BodyState::Left::Rebuild) return;
                if (finished + 4 < n && order[finished + 4]->body)
                    __builtin_prefetch(order[finished + 4]->body->getBroadphaseHandle());
                FinishBody(b, b.left);
            }
        });
    for (; finished < n; ++finished) FinishBody(*order[finished], order[finished]->left);
}

void PhysicsWorld::Impl::Step(float dt) {
    Sync();
    // Only dynamic bodies take forces (a body turned kinematic dropped its queue when rebuilt)
    // and only they are moved by the step: the crowd's kinematic units are not looked at.
    for (BodyState* b : dynamicBodies) {
        if (!b->pending) continue;
        btRigidBody* body = b->body.get();
        body->applyCentralForce(b->force);
        body->applyTorque(b->torque);
        body->applyCentralImpulse(b->impulse);
        body->applyTorqueImpulse(b->torqueImpulse);
        body->setLinearVelocity(body->getLinearVelocity() + b->deltaV * body->getLinearFactor());
        body->setAngularVelocity(body->getAngularVelocity() + b->deltaW * body->getAngularFactor());
        body->activate(true);
        DropQueuedForces(*b);
    }
    world.pool = workerThreads ? &WorkerPool::Shared() : nullptr;
    world.stepSimulation(dt, 0, dt);
    ++steps;
    for (BodyState* b : dynamicBodies) {
        btRigidBody* body = b->body.get();
        if (!body->isActive()) continue;
        const btTransform pose = body->getWorldTransform() * b->com.inverse();
        Transform* t = b->rb->transform();
        t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        b->version = t->worldVersion();
    }
    stale = true;
}

namespace {
bool LayerIn(int layer, int layerMask) {
    return layer >= 0 && layer < LayerMask::kLayerCount && ((layerMask >> layer) & 1);
}
}  // namespace

bool PhysicsWorld::Impl::Accepts(const Collider* c, int layerMask, bool triggers) {
    return LayerIn(c->gameObject()->layer(), layerMask) && (triggers || !c->isTrigger());
}

bool PhysicsWorld::Impl::ObjectMayMatch(const btCollisionObject* obj, int layerMask, bool triggers) {
    if (!obj) return false;
    if (obj->getUserIndex() == detail::kUserCollider) {
        // Only triggers carry the no-response flag.
        if (!triggers && (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        return LayerIn(static_cast<const GameObject*>(obj->getUserPointer())->layer(), layerMask);
    }
    if (obj->getUserIndex() == detail::kUserBody) {
        for (const ColliderState* c : static_cast<const BodyState*>(obj->getUserPointer())->children)
            if (Accepts(c->collider, layerMask, triggers)) return true;
    }
    return false;
}

ColliderState* PhysicsWorld::Impl::Resolve(const btCollisionObject* obj, int childIndex) {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == detail::kUserCollider)
        return static_cast<const detail::ColliderObject*>(obj)->state;
    if (obj->getUserIndex() == detail::kUserBody) {
        auto* b = static_cast<BodyState*>(obj->getUserPointer());
        if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
            return b->children[static_cast<std::size_t>(childIndex)];
        if (b->children.size() == 1) return b->children[0];
    }
    return nullptr;
}

float PhysicsWorld::Impl::ClampLength(const Vector3& origin, float maxDistance) const {
    if (!(maxDistance > 0.0f)) return 0.0f;
    btVector3 mn, mx;
    broadphase.getBroadphaseAabb(mn, mx);
    const btVector3 o = ToBt(origin);
    const btVector3 far(std::max(std::fabs(o.x() - mn.x()), std::fabs(o.x() - mx.x())),
                        std::max(std::fabs(o.y() - mn.y()), std::fabs(o.y() - mx.y())),
                        std::max(std::fabs(o.z() - mn.z()), std::fabs(o.z() - mx.z())));
    return std::min(maxDistance, far.length() + 1.0f);
}

// ---------------------------------------------------------------- triggers

namespace {

struct TriggerContacts : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    std::vector<ColliderState*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return obj && obj != self && obj->getUserIndex() != 0;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // contactTest also reports points within the collision margin; only touching counts.
        if (cp.getDistance() > 0.0f) return 0;
        const bool first = w0->getCollisionObject() == self;
        const btCollisionObject* other = first ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderState* s = PhysicsWorld::Impl::Resolve(other, first ? index1 : index0);
        if (s && std::find(found.begin(), found.end(), s) == found.end()) found.push_back(s);
        return 0;
    }
};

void SendTriggerEnter(Collider* receiver, Collider* other) {
    GameObject* go = receiver->gameObject();
    auto deliver = [&](GameObject* target) {
        for (Behaviour* b : target->GetComponents<Behaviour>())
            if (b->isActiveAndEnabled()) b->OnTriggerEnter(other);
    };
    deliver(go);
    if (Rigidbody* rb = receiver->attachedRigidbody(); rb && rb->gameObject() != go)
        deliver(rb->gameObject());
}

}  // namespace

void PhysicsWorld::Impl::RaiseTriggers() {
    Sync();
    std::vector<TriggerPair> now;
    for (ColliderState* s : colliders) {
        if (!s->inWorld || !s->collider->isTrigger()) continue;
        TriggerContacts cb;
        cb.self = s->object.get();
        world.contactTest(s->object.get(), cb);
        for (ColliderState* o : cb.found) {
            TriggerPair p;
            std::uint64_t ia = s->collider->instanceId(), ib = o->collider->instanceId();
            p.ca = s->collider;
            p.cb = o->collider;
            if (ia > ib) {
                std::swap(ia, ib);
                std::swap(p.ca, p.cb);
            }
            p.a = ia;
            p.b = ib;
            now.push_back(p);
        }
    }
    auto less = [](const TriggerPair& x, const TriggerPair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; };
    std::sort(now.begin(), now.end(), less);
    now.erase(
        std::unique(now.begin(), now.end(),
                    [](const TriggerPair& x, const TriggerPair& y) { return x.a == y.a && x.b == y.b; }),
        now.end());
    std::vector<TriggerPair> began;
    for (const TriggerPair& p : now)
        if (!std::binary_search(triggerPairs.begin(), triggerPairs.end(), p, less)) began.push_back(p);
    triggerPairs = std::move(now);
    // Hooks may create or destroy objects: each side is looked up again before its call.
    for (const TriggerPair& p : began) {
        if (Collider* a = p.ca.get(); a && p.cb.get()) SendTriggerEnter(a, p.cb.get());
        if (Collider* b = p.cb.get(); b && p.ca.get()) SendTriggerEnter(b, p.ca.get());
    }
}

// ---------------------------------------------------------------- system

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Current() {
    return Runtime::Current().GetSystem<PhysicsWorld>();
}
PhysicsWorld* PhysicsWorld::TryCurrent() {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->FindSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::OnFrameBegin() {
    _impl->stale = true;
}
void PhysicsWorld::OnFixedStepBegin(float dt) {
    _impl->Step(dt);
}
void PhysicsWorld::OnFixedStepEnd(float) {
    _impl->stale = true;
    _impl->RaiseTriggers();
}
void PhysicsWorld::OnUpdateEnd() {
    _impl->stale = true;
}
void PhysicsWorld::OnBeforeLateUpdate() {
    _impl->stale = true;
}
void PhysicsWorld::OnRender() {
    _impl->stale = true;
}
void PhysicsWorld::OnFrameEnd() {
    _impl->stale = true;
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(_impl->colliders.size());
}
int PhysicsWorld::bodyCount() const {
    return static_cast<int>(_impl->bodies.size());
}
std::uint64_t PhysicsWorld::stepCount() const {
    return _impl->steps;
}
bool PhysicsWorld::workerThreads() const {
    return _impl->workerThreads;
}
void PhysicsWorld::setWorkerThreads(bool on) {
    _impl->workerThreads = on;
}

}  // namespace engine
