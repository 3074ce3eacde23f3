#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/BulletConversions.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/ShapeChecks.h"

namespace platform {
namespace {

// Collision groups: who may touch whom. Two static colliders never meet.
enum Group : int {
    kStatic = 1 << 0,
    kDynamic = 1 << 1,
    kKinematic = 1 << 2,
    kTrigger = 1 << 3,      // trigger without a body
    kBodyTrigger = 1 << 4,  // trigger on a body
};
constexpr int kAll = kStatic | kDynamic | kKinematic | kTrigger | kBodyTrigger;
constexpr int maskOf(int group) {
    switch (group) {
        case kStatic:
            return kDynamic | kBodyTrigger;
        case kDynamic:
            return kAll;
        case kKinematic:
            return kDynamic | kTrigger | kBodyTrigger;
        case kTrigger:
            return kDynamic | kKinematic | kBodyTrigger;
        default:
            return kAll;  // body triggers see everything
    }
}

// A solid pair starts when a point is this close; it lasts while Bullet keeps
// any point (up to its breaking distance), so resting contacts do not flicker.
constexpr btScalar kTouch = 0.005f;
// A solid pair ends only after this many steps without a manifold (Bullet
// rebuilds them when a body is re-added).
constexpr uint64_t kSolidGrace = 5;
// A kinematic body moved further than this in one step was teleported.
constexpr float kTeleport = 1.0f;
constexpr float kSleepLinear = 0.1f, kSleepAngular = 0.1f;

// Usual-engine drag (v *= 1 / (1 + drag dt)) as Bullet damping (v *= (1 - d)^dt).
btScalar damping(float drag) {
    if (!std::isfinite(drag) || drag <= 0) return 0;
    const double dt = Clock::kFixedStep;
    return static_cast<btScalar>(
        std::clamp(1.0 - std::pow(1.0 / (1.0 + drag * dt), 1.0 / dt), 0.0, 1.0));
}

BodyRecord* bodyOf(const btCollisionObject* o) {
    switch (o->getUserIndex()) {
        case kBodyRecord:
            return static_cast<BodyRecord*>(o->getUserPointer());
        case kColliderRecord:
            return static_cast<ColliderRecord*>(o->getUserPointer())->body;
        default:
            return nullptr;
    }
}

// The collider behind a Bullet object and (for compounds) a child index.
ColliderRecord* colliderOf(const btCollisionObject* o, int child) {
    switch (o->getUserIndex()) {
        case kColliderRecord:
            return static_cast<ColliderRecord*>(o->getUserPointer());
        case kBodyRecord: {
            auto* b = static_cast<BodyRecord*>(o->getUserPointer());
            if (child >= 0 && child < static_cast<int>(b->solids.size())) return b->solids[child];
            return b->solids.size() == 1 ? b->solids[0] : nullptr;
        }
        default:
            return nullptr;
    }
}

const PhysicsMaterial* materialOf(const btCollisionObject* o, int child) {
    ColliderRecord* r = colliderOf(o, child);
    return r ? r->collider->material().get() : Collider::defaultMaterial().get();
}

// Per-collider materials, averaged as the usual engines do.
bool contactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                  const btCollisionObjectWrapper* w1, int, int index1) {
    const PhysicsMaterial* a = materialOf(w0->getCollisionObject(), index0);
    const PhysicsMaterial* b = materialOf(w1->getCollisionObject(), index1);
    cp.m_combinedFriction = std::max(0.0f, (a->friction + b->friction) * 0.5f);
    cp.m_combinedRestitution = std::clamp((a->bounciness + b->bounciness) * 0.5f, 0.0f, 1.0f);
    return true;
}

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const BodyRecord* b0 = bodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        return !b0 || b0 != bodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    }
};

struct QueryCallback : btCollisionWorld::ClosestRayResultCallback {
    QueryCallback(const btVector3& from, const btVector3& to, bool triggers)
        : ClosestRayResultCallback(from, to), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (co->getUserIndex() == kNotOurs) return false;
        return hitTriggers ||
               !(co->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    bool hitTriggers;
    int child = -1;
};

uint64_t pairKey(const ColliderRecord* a, const ColliderRecord* b) {
    const uint32_t lo = std::min(a->id, b->id), hi = std::max(a->id, b->id);
    return (uint64_t(lo) << 32) | hi;
}

std::string describeObject(const Component& c) {
    return std::string(c.className()) + " on \"" + c.object().name() + "\"";
}

// Pairs a proxy with every leaf a tree query finds (the pair cache applies
// the filter).
struct PairWithLeaves : btDbvt::ICollide {
    PairWithLeaves(btDbvtProxy* p, btOverlappingPairCache* c) : proxy(p), cache(c) {}
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        if (other != proxy) cache->addOverlappingPair(proxy, other);
    }
    btDbvtProxy* proxy;
    btOverlappingPairCache* cache;
};

// Bullet's broadphase, able to put a new proxy straight into its fixed tree
// (grown by the contact margin, as an update would) without searching for
// pairs: one tree insertion for a static collider instead of an insertion
// into the moving tree and a move to the fixed one.
struct Broadphase : btDbvtBroadphase {
    bool nextFixed = false;
    btBroadphaseProxy* createProxy(const btVector3& lo, const btVector3& hi, int shapeType,
                                   void* user, int group, int mask, btDispatcher* d) override {
        if (!nextFixed)
            return btDbvtBroadphase::createProxy(lo, hi, shapeType, user, group, mask, d);
        const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold,
                               gContactBreakingThreshold);
        auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
            btDbvtProxy(lo - margin, hi + margin, user, group, mask);
        proxy->m_uniqueId = ++m_gid;
        proxy->stage = STAGECOUNT;
        proxy->leaf = m_sets[FIXED_SET].insert(
            btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), proxy);
        // The stage's proxy list (links[0] back, links[1] on).
        btDbvtProxy*& list = m_stageRoots[STAGECOUNT];
        proxy->links[0] = nullptr;
        proxy->links[1] = list;
        if (list) list->links[0] = proxy;
        list = proxy;
        return proxy;
    }
};

}  // namespace

// ------------------------------------------------------------------ impl

struct PhysicsWorld::Impl {
    enum class EventKind { Exit, Enter, Stay, Start, End };
    struct Side {
        std::shared_ptr<Component> collider;
        std::shared_ptr<GameObject> object;
        std::string tag;
    };
    // One notification to the components of one object.
    struct Event {
        EventKind kind;
        std::shared_ptr<GameObject> target;
        Side self, other;
    };
    // A body hears each other collider once, however many of its own
    // colliders touch it: enter on the first, exit after the last.
    struct BodyPair {
        int count = 0;
        uint64_t stayStep = 0;
    };
    struct Pair {
        ColliderRecord* a;
        ColliderRecord* b;
        uint64_t seen = 0;
        bool fresh = true;
    };

    explicit Impl(Engine& e) : engine(e) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, -9.81f, 0));
        // Static props never move on their own; moved ones are refreshed here.
        world.setForceUpdateAllAabbs(false);
        gContactAddedCallback = contactAdded;
    }
    ~Impl() {
        for (auto& b : bodies)
            removeBody(*b);
        for (auto& c : colliders)
            removeOwn(*c);
    }

    Engine& engine;
    PairFilter filter;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    Broadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<ColliderRecord*> statics;  // own objects without a body
    static constexpr uint64_t kFixedRebuild = 256;
    uint64_t fixedInserts = 0;
    std::vector<ColliderRecord*> retry;  // left out for a non-finite pose
    std::vector<ColliderRecord*> dirtyColliders;
    std::vector<BodyRecord*> dirtyBodies;
    std::vector<BodyRecord*> unbuilt;  // left for the step to decide
    bool stepping = false;
    std::unordered_map<uint64_t, Pair> triggerPairs, solidPairs;
    std::unordered_map<uint64_t, BodyPair> bodyTriggers, bodySolids;
    std::vector<Event> pending;  // exits of colliders switched off
    std::vector<Event> exits, enters, stays, starts;
    uint32_t nextBodyId = 1;
    uint64_t steps = 0;
    uint32_t nextId = 1;
    bool dispatching = false;

    // ---- records ----
    void queue(ColliderRecord& r) {
        if (!r.queued) r.queued = true, dirtyColliders.push_back(&r);
    }
    void queue(BodyRecord& b) {
        if (!b.queued) b.queued = true, dirtyBodies.push_back(&b);
    }

    void addStatic(ColliderRecord& r) {
        r.staticIndex = statics.size();
        statics.push_back(&r);
    }
    void removeStatic(ColliderRecord& r) {
        if (r.staticIndex >= statics.size()) return;
        ColliderRecord* last = statics.back();
        statics[r.staticIndex] = last;
        last->staticIndex = r.staticIndex;
        statics.pop_back();
        r.staticIndex = SIZE_MAX;
    }

    void removeOwn(ColliderRecord& r) {
        if (r.ownInWorld) world.removeCollisionObject(r.own.get());
        r.ownInWorld = false;
    }

    // Takes the collider out of wherever it is placed; its pairs stay until
    // the next contact scan decides.
    void unplace(ColliderRecord& r) {
        removeOwn(r);
        removeStatic(r);
        if (BodyRecord* b = r.body) {
            std::erase(b->solids, &r);
            std::erase(b->triggers, &r);
            if (!r.trigger) {
                // Its compound still points at this collider's shape: out of
                // the world until rebuilt (later in the same sync).
                removeBody(*b);
                b->rebuild = true;
                queue(*b);
            }
        }
        r.body = nullptr;
        r.child = -1;
        r.placed = false;
    }

    void removeBody(BodyRecord& b) {
        removeActions(b);
        if (b.inWorld) world.removeRigidBody(b.rb.get());
        b.inWorld = false;
    }

    void addActions(BodyRecord& b) {
        if (b.actionsInWorld || !b.inWorld || b.kinematicMode) return;
        for (btActionInterface* a : b.actions)
            world.addAction(a);
        b.actionsInWorld = true;
    }
    void removeActions(BodyRecord& b) {
        if (!b.actionsInWorld) return;
        for (btActionInterface* a : b.actions)
            world.removeAction(a);
        b.actionsInWorld = false;
    }

    // Exits for every trigger pair of the collider; solid pairs just end.
    void endPairs(ColliderRecord& r) {
        for (auto* pairs : {&triggerPairs, &solidPairs}) {
            const bool trig = pairs == &triggerPairs;
            for (auto it = pairs->begin(); it != pairs->end();) {
                Pair& p = it->second;
                if (p.a != &r && p.b != &r) {
                    ++it;
                    continue;
                }
                if (!p.fresh) pairEvents(trig ? EventKind::Exit : EventKind::End, p, trig, pending);
                it = pairs->erase(it);
            }
        }
    }

    // ---- placement ----
    static RigidBody* nearestBody(GameObject& o) { return o.getComponentInParent<RigidBody>(); }

    bool buildShape(ColliderRecord& r, const Pose& world) {
        std::string error;
        const glm::vec3 scale = glm::abs(world.scale);
        r.shape = r.collider->buildShape(scale, error);
        r.builtScale = scale;
        if (r.shape) return true;
        Log::error(describeObject(*r.collider) + ": " + error + "; it is left out of the physics");
        return false;
    }

    // World pose of the collider's shape (its centre applied).
    static Pose shapePose(const ColliderRecord& r, const Pose& objectWorld) {
        Pose p = objectWorld;
        p.position = objectWorld.transformPoint(r.collider->center());
        p.scale = glm::vec3(1);
        return p;
    }

    btCollisionObject& makeOwn(ColliderRecord& r) {
        if (!r.own) {
            r.own = std::make_unique<PoolBacked<btCollisionObject>>();
            r.own->setUserPointer(&r);
            r.own->setUserIndex(kColliderRecord);
        }
        r.own->setCollisionShape(r.shape.get());
        return *r.own;
    }

    void placeOwn(ColliderRecord& r, const Pose& shapeWorld, int group, int flags, int state) {
        btCollisionObject& o = makeOwn(r);
        o.setCollisionFlags(flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        o.setWorldTransform(bt(shapeWorld.position, shapeWorld.rotation));
        o.setFriction(r.collider->material()->friction);
        if (group == kStatic || group == kTrigger) {
            addFixedProxy(o, group);
            o.forceActivationState(state);
        } else {
            // Inserted without a search; the update below grows the box by
            // the contact margin and searches once.
            insertUnpaired(o, group);
            o.forceActivationState(state);
            world.updateSingleAabb(&o);
        }
        r.ownInWorld = true;
    }

    // Bullet's insert searches both broadphase trees, at a cost of every
    // collider the new one overlaps: props stacked on one spot cost the
    // square of their number to place, though two colliders without a body
    // never pair. Such a collider goes straight into the fixed tree instead
    // and is paired with the moving tree and with resting bodies only.
    void insertUnpaired(btCollisionObject& o, int group) {
        const bool deferred = broadphase.m_deferedcollide;
        broadphase.m_deferedcollide = true;  // no search on insert
        world.addCollisionObject(&o, group, maskOf(group));
        broadphase.m_deferedcollide = deferred;
    }

    // A leaf far deeper than a balanced tree of that many leaves would hold it.
    static bool tooDeep(const btDbvt& tree, const btDbvtNode* leaf) {
        unsigned depth = 0;
        for (const btDbvtNode* n = leaf; n; n = n->parent)
            ++depth;
        return depth > 4u * std::bit_width(unsigned(tree.m_leaves)) + 8u;
    }

    void addFixedProxy(btCollisionObject& o, int group) {
        broadphase.nextFixed = true;
        world.addCollisionObject(&o, group, maskOf(group));
        broadphase.nextFixed = false;
        auto* proxy = static_cast<btDbvtProxy*>(o.getBroadphaseHandle());
        if (!proxy) return;
        const btDbvtVolume volume = proxy->leaf->volume;
        // Equal volumes (props stacked on one spot) all descend the same side
        // of the tree and line up in a chain; a top-down rebuild now and then
        // (leaves kept, so proxies stay valid) keeps inserts shallow. Only a
        // tree that went deep is rebuilt: one of props spread over a level
        // stays shallow, and rebuilding it every so often would make placing
        // cost more per prop the more props there are.
        btDbvt& fixed = broadphase.m_sets[btDbvtBroadphase::FIXED_SET];
        if (++fixedInserts % kFixedRebuild == 0 && tooDeep(fixed, proxy->leaf))
            fixed.optimizeTopDown(8);
        btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
        btDbvt& moving = broadphase.m_sets[btDbvtBroadphase::DYNAMIC_SET];
        PairWithLeaves found(proxy, cache);
        moving.collideTV(moving.m_root, volume, found);
        for (auto& b : bodies) {
            auto* other =
                b->inWorld ? static_cast<btDbvtProxy*>(b->rb->getBroadphaseHandle()) : nullptr;
            if (other && other->stage == btDbvtBroadphase::STAGECOUNT &&
                Intersect(other->leaf->volume, volume))
                cache->addOverlappingPair(proxy, other);
        }
    }
    void place(ColliderRecord& r) {
        unplace(r);
        r.trigger = r.collider->trigger();
        GameObject& o = *r.object;
        RigidBody* owner = nearestBody(o);
        BodyRecord* target = nullptr;
        if (owner) {
            // A body switched off holds its colliders back until it returns.
            if (!owner->activeAndEnabled() || !owner->record_) return;
            target = owner->record_;
        }
        const Pose w = o.worldPose();
        if (!w.finite()) {
            Log::error(describeObject(*r.collider) + ": the object's pose is not finite; it is " +
                       "left out of the physics");
            r.stamp = poseStamp(&o);
            if (std::find(retry.begin(), retry.end(), &r) == retry.end()) retry.push_back(&r);
            return;
        }
        r.stamp = poseStamp(&o, target ? target->object : nullptr);
        if (!buildShape(r, w)) return;
        r.body = target;
        r.placed = true;
        if (!target) {
            const int flags = btCollisionObject::CF_STATIC_OBJECT |
                              (r.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
            placeOwn(r, shapePose(r, w), r.trigger ? kTrigger : kStatic, flags, ISLAND_SLEEPING);
            addStatic(r);
            return;
        }
        const Pose bodyWorld = target->object->worldPose();
        r.local = shapePose(r, w).relativeTo(noScale(bodyWorld));
        if (r.trigger) {
            target->triggers.push_back(&r);
            const int flags =
                btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
            placeOwn(r, noScale(bodyWorld) * r.local, kBodyTrigger, flags, DISABLE_DEACTIVATION);
        } else {
            target->solids.push_back(&r);
            target->rebuild = true;
            queue(*target);
        }
    }

    static Pose noScale(Pose p) {
        p.scale = glm::vec3(1);
        return p;
    }

    // ---- bodies ----
    static bool kinematicMode(const RigidBody& b) {
        return b.kinematic() || b.constraints() == Freeze::All;
    }

    void applyProps(BodyRecord& b) {
        RigidBody& c = *b.body;
        btRigidBody& rb = *b.rb;
        rb.setDamping(damping(c.drag()), damping(c.angularDrag()));
        auto axis = [&](Freeze f) { return any(c.constraints() & f) ? 0.0f : 1.0f; };
        rb.setLinearFactor(
            {axis(Freeze::PositionX), axis(Freeze::PositionY), axis(Freeze::PositionZ)});
        rb.setAngularFactor(
            {axis(Freeze::RotationX), axis(Freeze::RotationY), axis(Freeze::RotationZ)});
        rb.setSleepingThresholds(kSleepLinear, kSleepAngular);
        if (c.useGravity()) {
            rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(world.getGravity());
        } else {
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
        if (b.kinematicMode || c.neverSleep())
            rb.forceActivationState(DISABLE_DEACTIVATION);
        else if (rb.getActivationState() == DISABLE_DEACTIVATION)
            rb.forceActivationState(ACTIVE_TAG);
    }

    btTransform bodyTransform(const BodyRecord& b, const Pose& objectWorld) const {
        const glm::vec3 com = b.body->centerOfMass() * objectWorld.scale;
        return bt(objectWorld.position + objectWorld.rotation * com, objectWorld.rotation);
    }

    Pose objectPose(const BodyRecord& b, const btTransform& t, const Pose& objectWorld) const {
        Pose p = objectWorld;
        p.rotation = glm::normalize(gl(t.getRotation()));
        p.position = gl(t.getOrigin()) - p.rotation * (b.body->centerOfMass() * objectWorld.scale);
        return p;
    }

    void rebuildBody(BodyRecord& b) {
        b.rebuild = false;
        RigidBody& c = *b.body;
        const Pose w = b.object->worldPose();
        const bool wasKinematic = b.kinematicMode;
        const bool wasDynamic = b.rb && !wasKinematic;
        const btVector3 oldVelocity = b.rb ? b.rb->getLinearVelocity() : btVector3(0, 0, 0);
        const btVector3 oldAngular = b.rb ? b.rb->getAngularVelocity() : btVector3(0, 0, 0);
        removeBody(b);
        b.kinematicMode = kinematicMode(c);
        b.stamp = poseStamp(b.object);
        if (!w.finite()) {
            Log::error(describeObject(c) +
                       ": the object's pose is not finite; the body is left out "
                       "of the physics");
            return;
        }
        if (b.solids.empty()) {
            // Outside the step (a query right after adding the body) its
            // colliders may simply not be added yet: decide at the step.
            if (!stepping) {
                b.rebuild = true;
                if (std::find(unbuilt.begin(), unbuilt.end(), &b) == unbuilt.end())
                    unbuilt.push_back(&b);
                return;
            }
            // A kinematic body may carry triggers only (a sensor); they follow it.
            if (!b.kinematicMode || b.triggers.empty())
                Log::error(describeObject(c) + " has no " +
                           std::string(b.triggers.empty() ? "collider" : "solid collider") +
                           "; the body is not simulated");
            return;
        }
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
        const glm::vec3 com = c.centerOfMass() * w.scale;
        for (size_t i = 0; i < b.solids.size(); ++i) {
            ColliderRecord& r = *b.solids[i];
            r.child = static_cast<int>(i);
            btTransform t = bt(r.local.position - com, r.local.rotation);
            compound->addChildShape(t, r.shape.get());
        }
        btVector3 inertia(0, 0, 0);
        const float mass = b.kinematicMode ? 0.0f : c.mass();
        if (!b.kinematicMode) compound->calculateLocalInertia(mass, inertia);
        if (!b.rb) {
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
            b.rb = std::make_unique<btRigidBody>(info);
            b.rb->setUserPointer(&b);
            b.rb->setUserIndex(kBodyRecord);
        } else {
            b.rb->setCollisionShape(compound.get());
            b.rb->setMassProps(mass, inertia);
        }
        b.compound = std::move(compound);
        int flags = (b.rb->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK) &
                    ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.kinematicMode) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.rb->setCollisionFlags(flags);
        b.rb->updateInertiaTensor();
        const btTransform t = bodyTransform(b, w);
        b.rb->setWorldTransform(t);
        b.rb->setInterpolationWorldTransform(t);
        b.rb->setCenterOfMassTransform(t);
        const int group = b.kinematicMode ? kKinematic : kDynamic;
        world.addRigidBody(b.rb.get(), group, maskOf(group));
        b.inWorld = true;
        applyProps(b);
        // A body switching to dynamic starts at rest (or the velocity it was
        // given); a rebuilt dynamic body keeps its motion.
        glm::vec3 v = c.pendingVelocity_, av = c.pendingAngular_;
        if (wasDynamic && !b.kinematicMode) v = gl(oldVelocity), av = gl(oldAngular);
        if (b.kinematicMode) v = av = glm::vec3(0);
        b.rb->setLinearVelocity(bt(v));
        b.rb->setAngularVelocity(bt(av));
        c.pendingVelocity_ = c.pendingAngular_ = glm::vec3(0);
        b.rb->activate(true);
        b.lastGood = b.previous = b.current = w;
        addActions(b);
    }

    // Colliders under the body's object whose nearest body is this one.
    void claimColliders(BodyRecord& b) {
        std::vector<Collider*> found;
        b.object->collectInChildren(found);
        for (Collider* c : found)
            if (c->record_ && nearestBody(c->object()) == b.body) queue(*c->record_);
    }

    void sync() {
        // Rounds: placing colliders may queue bodies, and the other way round.
        while (!dirtyBodies.empty() || !dirtyColliders.empty()) {
            std::vector<ColliderRecord*> cs;
            cs.swap(dirtyColliders);
            for (ColliderRecord* r : cs) {
                r->queued = false;
                place(*r);
            }
            std::vector<BodyRecord*> bs;
            bs.swap(dirtyBodies);
            for (BodyRecord* b : bs) {
                b->queued = false;
                if (b->rebuild)
                    rebuildBody(*b);
                else if (b->rb && b->inWorld)
                    applyProps(*b);
            }
        }
    }

    // ---- the step ----
    void followBodies() {
        for (auto& bp : bodies) {
            BodyRecord& b = *bp;
            if (!b.inWorld) continue;
            const uint64_t stamp = poseStamp(b.object);
            if (stamp == b.stamp) continue;
            b.stamp = stamp;
            const Pose w = b.object->worldPose();
            if (!w.finite()) {
                Log::error(describeObject(*b.body) +
                           ": the object's pose is not finite; the body "
                           "keeps its last pose");
                continue;
            }
            const btTransform t = bodyTransform(b, w);
            b.rb->setWorldTransform(t);
            const bool jump = glm::length(w.position - b.lastGood.position) > kTeleport;
            if (!b.kinematicMode || jump) {
                // A pose set by game code teleports a dynamic body, keeping its velocity.
                b.rb->setInterpolationWorldTransform(t);
                b.rb->setCenterOfMassTransform(t);
                b.rb->activate(true);
            }
            b.lastGood = b.previous = b.current = w;
        }
    }

    void followTriggers() {
        for (auto& bp : bodies) {
            BodyRecord& b = *bp;
            if (b.triggers.empty()) continue;
            const Pose bw = noScale(b.object->worldPose());
            if (!bw.finite()) continue;
            for (ColliderRecord* r : b.triggers) {
                const Pose p = bw * r->local;
                r->own->setWorldTransform(bt(p.position, p.rotation));
            }
        }
    }

    // Colliders that moved relative to their body, and static colliders moved
    // by game code (triggers on moving platforms), are placed again.
    void checkMoved() {
        for (size_t i = 0; i < retry.size();) {
            ColliderRecord* r = retry[i];
            if (poseStamp(r->object) == r->stamp) {
                ++i;
                continue;
            }
            retry.erase(retry.begin() + static_cast<long>(i));
            queue(*r);
        }
        for (auto& bp : bodies)
            if (!bp->inWorld && !bp->solids.empty() && poseStamp(bp->object) != bp->stamp) {
                bp->rebuild = true;
                queue(*bp);
            }
        for (auto& bp : bodies)
            for (ColliderRecord* r : bp->solids)
                if (poseStamp(r->object, bp->object) != r->stamp) queue(*r);
        for (auto& bp : bodies)
            for (ColliderRecord* r : bp->triggers)
                if (poseStamp(r->object, bp->object) != r->stamp) queue(*r);
        for (size_t i = 0; i < statics.size(); ++i) {
            ColliderRecord& r = *statics[i];
            const uint64_t stamp = poseStamp(r.object);
            if (stamp == r.stamp) continue;
            r.stamp = stamp;
            const Pose w = r.object->worldPose();
            // A new parent may be a body; a new scale needs a new shape.
            if (!w.finite() || nearestBody(*r.object) ||
                glm::length(glm::abs(w.scale) - r.builtScale) > 1e-5f) {
                queue(r);
                continue;
            }
            const Pose s = shapePose(r, w);
            btCollisionObject& o = *r.own;
            if (o.isStaticObject()) {
                // Moved once, it counts as moving: kept awake, so it meets
                // sleeping bodies and wakes what rests on it.
                o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
                o.forceActivationState(DISABLE_DEACTIVATION);
            }
            o.setWorldTransform(bt(s.position, s.rotation));
            world.updateSingleAabb(&o);
        }
    }

    // A static collider put somewhere new while a level is built: moved at
    // once and left static and asleep, as if placed there fresh. Whatever
    // needs more (a new shape, a body, a bad pose) is placed again.
    void settleMoved() {
        for (ColliderRecord* r : statics) {
            GameObject& o = *r->object;
            const uint64_t stamp = poseStamp(&o);
            if (stamp == r->stamp) continue;
            const Pose w = o.worldPose();
            // A root's body could only be its own, which claims it when added.
            if (!w.finite() || (o.parent() && nearestBody(o)) ||
                glm::length(glm::abs(w.scale) - r->builtScale) > 1e-5f) {
                queue(*r);
                continue;
            }
            r->stamp = stamp;
            const Pose p = shapePose(*r, w);
            r->own->setWorldTransform(bt(p.position, p.rotation));
            moveStaticProxy(*r->own);
        }
    }

    // Bullet's own path (updateSingleAabb) takes a resting proxy out of the
    // broadphase's fixed tree into the moving one and searches both trees
    // for pairs. A static collider pairs with bodies only, and those sit in
    // the moving tree (a sleeping body searches both when it wakes), so it
    // is updated where it is and the moving tree alone is searched. Proxies
    // not in the fixed tree (new or moving) take Bullet's path.
    void moveStaticProxy(btCollisionObject& o) {
        auto* proxy = static_cast<btDbvtProxy*>(o.getBroadphaseHandle());
        if (!proxy || proxy->stage != btDbvtBroadphase::STAGECOUNT) {
            world.updateSingleAabb(&o);
            return;
        }
        btVector3 lo, hi;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold,
                               gContactBreakingThreshold);
        lo -= margin;
        hi += margin;
        btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
        broadphase.m_sets[btDbvtBroadphase::FIXED_SET].update(proxy->leaf, volume);
        proxy->m_aabbMin = lo;
        proxy->m_aabbMax = hi;
        broadphase.m_needcleanup = true;  // pairs it left are dropped by the broadphase
        btDbvt& moving = broadphase.m_sets[btDbvtBroadphase::DYNAMIC_SET];
        PairWithLeaves found(proxy, broadphase.getOverlappingPairCache());
        moving.collideTV(moving.m_root, volume, found);
    }

    void writeBack() {
        for (auto& bp : bodies) {
            BodyRecord& b = *bp;
            if (!b.inWorld || b.kinematicMode || !b.rb->isActive()) continue;
            const btTransform& t = b.rb->getWorldTransform();
            const Pose w = objectPose(b, t, b.lastGood);
            if (!w.finite() || !finite(gl(b.rb->getLinearVelocity())) ||
                !finite(gl(b.rb->getAngularVelocity()))) {
                Log::error(describeObject(*b.body) +
                           ": the simulation produced a non-finite state; "
                           "the body is put back at rest");
                const btTransform back = bodyTransform(b, b.lastGood);
                b.rb->setWorldTransform(back);
                b.rb->setInterpolationWorldTransform(back);
                b.rb->setLinearVelocity(btVector3(0, 0, 0));
                b.rb->setAngularVelocity(btVector3(0, 0, 0));
                b.rb->clearForces();
                continue;
            }
            b.object->setWorldPose(w);
            b.stamp = poseStamp(b.object);
            b.previous = b.current;
            b.current = b.lastGood = w;
        }
    }

    void scan() {
        const uint64_t step = steps;
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            const bool trig = (o0->getCollisionFlags() | o1->getCollisionFlags()) &
                              btCollisionObject::CF_NO_CONTACT_RESPONSE;
            if (points == 0) continue;
            uint64_t lastKey = 0;
            for (int p = 0; p < points; ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                const btScalar d = pt.getDistance();
                if (trig && d > 0) continue;
                ColliderRecord* a = colliderOf(o0, pt.m_index0);
                ColliderRecord* b = colliderOf(o1, pt.m_index1);
                if (!a || !b || a == b) continue;
                const uint64_t key = pairKey(a, b);
                if (key == lastKey) continue;
                auto& pairs = trig ? triggerPairs : solidPairs;
                auto it = pairs.find(key);
                if (it != pairs.end()) {
                    it->second.seen = step;
                    lastKey = key;
                } else if (trig || d <= kTouch) {
                    pairs.emplace(key,
                                  Pair{a->id < b->id ? a : b, a->id < b->id ? b : a, step, true});
                    lastKey = key;
                }
            }
            // Without this a stale point keeps the pair alive and the exit comes late.
            if (trig) m->clearManifold();
        }
    }

    static btCollisionObject* bulletObject(const ColliderRecord& r) {
        if (r.own) return r.ownInWorld ? r.own.get() : nullptr;
        return r.body && r.body->inWorld ? r.body->rb.get() : nullptr;
    }

    // A resting contact may sit a hair apart for a while (box against box
    // makes no points then); it holds while the two are still near each
    // other, i.e. while their broadphase pair lasts.
    bool stillNear(const Pair& p) {
        btCollisionObject* a = bulletObject(*p.a);
        btCollisionObject* b = bulletObject(*p.b);
        if (!a || !b || !a->getBroadphaseHandle() || !b->getBroadphaseHandle()) return false;
        return broadphase.getOverlappingPairCache()->findPair(a->getBroadphaseHandle(),
                                                              b->getBroadphaseHandle()) != nullptr;
    }

    static bool asleep(const ColliderRecord& r) {
        const btCollisionObject* o = r.own ? r.own.get() : (r.body ? r.body->rb.get() : nullptr);
        return !o || !o->isActive();
    }

    static Side sideOf(ColliderRecord& r) {
        return {r.collider->shared_from_this(), r.object->shared_from_this(), r.object->tag()};
    }

    static uint64_t bodyKey(const BodyRecord& b, const ColliderRecord& other) {
        return (uint64_t(b.id) << 32) | other.id;
    }

    static void emit(std::vector<Event>& out, EventKind k, ColliderRecord& self,
                     ColliderRecord& other, GameObject& target) {
        out.push_back({k, target.shared_from_this(), sideOf(self), sideOf(other)});
    }

    std::vector<Event>& listFor(EventKind k) {
        switch (k) {
            case EventKind::Exit:
                return exits;
            case EventKind::Enter:
                return enters;
            case EventKind::Stay:
                return stays;
            default:
                return starts;
        }
    }

    // The notifications of one pair's change for both sides: the collider's
    // own object, and its body's object once per other collider.
    void pairEvents(EventKind k, Pair& p, bool trigger, std::vector<Event>& out) {
        for (int i = 0; i < 2; ++i) {
            ColliderRecord& self = i == 0 ? *p.a : *p.b;
            ColliderRecord& other = i == 0 ? *p.b : *p.a;
            BodyRecord* body = self.body;
            if (k != EventKind::End && (!body || body->object != self.object))
                emit(out, k, self, other, *self.object);
            if (!body) continue;
            auto& map = trigger ? bodyTriggers : bodySolids;
            const uint64_t key = bodyKey(*body, other);
            BodyPair& bp = map[key];
            switch (k) {
                case EventKind::Enter:
                case EventKind::Start:
                    if (bp.count++ == 0) {
                        emit(out, k, self, other, *body->object);
                        bp.stayStep = steps;  // no stay in the enter step
                    }
                    break;
                case EventKind::Stay:
                    if (bp.stayStep != steps) emit(out, k, self, other, *body->object);
                    bp.stayStep = steps;
                    break;
                case EventKind::Exit:
                case EventKind::End:
                    if (--bp.count <= 0) {
                        map.erase(key);
                        if (k == EventKind::Exit) emit(out, k, self, other, *body->object);
                    }
                    break;
            }
        }
    }

    void collectEvents() {
        for (Event& e : pending)
            exits.push_back(std::move(e));
        pending.clear();
        // New pairs count before ended ones, so a body whose colliders hand
        // a contact over between them in one step does not hear it end.
        for (auto& [key, p] : triggerPairs)
            if (p.seen == steps && p.fresh) pairEvents(EventKind::Enter, p, true, enters);
        for (auto& [key, p] : solidPairs)
            if (p.seen == steps && p.fresh) pairEvents(EventKind::Start, p, false, starts);
        for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
            Pair& p = it->second;
            // Bullet skips pairs whose sides both sleep; they still overlap.
            if (p.seen != steps && p.a->placed && p.b->placed && asleep(*p.a) && asleep(*p.b))
                p.seen = steps;
            if (p.seen != steps) {
                pairEvents(EventKind::Exit, p, true, exits);
                it = triggerPairs.erase(it);
                continue;
            }
            if (!p.fresh) pairEvents(EventKind::Stay, p, true, stays);
            p.fresh = false;
            ++it;
        }
        for (auto it = solidPairs.begin(); it != solidPairs.end();) {
            Pair& p = it->second;
            if (p.seen != steps && stillNear(p)) p.seen = steps;
            if (steps - p.seen > kSolidGrace) {
                pairEvents(EventKind::End, p, false, starts);
                it = solidPairs.erase(it);
                continue;
            }
            p.fresh = false;
            ++it;
        }
    }

    static bool live(const Side& s) {
        return s.collider->activeAndEnabled() && !s.collider->destroyed() && !s.object->destroyed();
    }

    static void dispatch(const Event& e) {
        GameObject& target = *e.target;
        // Beyond exits, both colliders must still be there at the moment of the call.
        const bool exit = e.kind == EventKind::Exit;
        Contact c;
        c.other = static_cast<Collider*>(e.other.collider.get());
        c.otherObject = e.other.object.get();
        c.otherTag = e.other.tag;
        c.self = static_cast<Collider*>(e.self.collider.get());
        const auto comps = target.components();  // a handler may add or remove some
        for (const auto& comp : comps) {
            if (target.destroyed() || !target.activeInTree()) return;
            if (!exit && (!live(e.self) || !live(e.other))) return;
            if (!comp->activeAndEnabled() || comp->destroyed()) continue;
            switch (e.kind) {
                case EventKind::Exit:
                    comp->onTriggerExit(c);
                    break;
                case EventKind::Enter:
                    comp->onTriggerEnter(c);
                    break;
                case EventKind::Stay:
                    comp->onTriggerStay(c);
                    break;
                case EventKind::Start:
                    comp->onCollisionStart(c);
                    break;
                case EventKind::End:
                    break;
            }
        }
    }

    void dispatchAll() {
        if (dispatching) return;
        dispatching = true;
        std::vector<Event> all;
        for (auto* list : {&exits, &enters, &stays, &starts}) {
            for (Event& e : *list)
                all.push_back(std::move(e));
            list->clear();
        }
        for (const Event& e : all)
            dispatch(e);
        // Exits of colliders switched off by the handlers above.
        while (!pending.empty()) {
            std::vector<Event> more;
            more.swap(pending);
            for (const Event& e : more)
                dispatch(e);
        }
        dispatching = false;
    }
};

// ---------------------------------------------------------------- world

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(&engine), impl_(std::make_unique<Impl>(engine)) {}

PhysicsWorld::~PhysicsWorld() {
    for (auto& c : impl_->colliders)
        c->collider->record_ = nullptr, c->collider->world_ = nullptr;
    for (auto& b : impl_->bodies)
        b->body->record_ = nullptr, b->body->world_ = nullptr;
}

PhysicsWorld& PhysicsWorld::of(Engine& engine) {
    if (auto* w = engine.system<PhysicsWorld>()) return *w;
    return engine.addSystem<PhysicsWorld>(engine);
}

glm::vec3 PhysicsWorld::gravity() const {
    return gl(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
    if (!finite(g)) {
        Log::error("Physics: gravity must be finite");
        return;
    }
    impl_->world.setGravity(bt(g));
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, QueryTriggers triggers) const {
    hit = RaycastHit{};
    const float len = glm::length(direction);
    if (!finite(origin) || !finite(direction) || !std::isfinite(maxDistance) || len < 1e-9f ||
        maxDistance <= 0)
        return false;
    const_cast<PhysicsWorld*>(this)->sync();
    const glm::vec3 to = origin + direction / len * maxDistance;
    QueryCallback cb(bt(origin), bt(to), triggers == QueryTriggers::Hit);
    impl_->world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
    if (!cb.hasHit()) return false;
    ColliderRecord* r = colliderOf(cb.m_collisionObject, cb.child);
    if (!r) return false;
    hit.collider = r->collider;
    hit.object = r->object;
    hit.body = r->body ? r->body->body : nullptr;
    hit.point = gl(cb.m_hitPointWorld);
    hit.normal = gl(cb.m_hitNormalWorld);
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return true;
}

void PhysicsWorld::sync() {
    impl_->sync();
}

void PhysicsWorld::settleMoved() {
    impl_->settleMoved();
}
size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}
size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}
uint64_t PhysicsWorld::stepCount() const {
    return impl_->steps;
}

void PhysicsWorld::fixedStep(double dt) {
    Impl& m = *impl_;
    m.stepping = true;
    for (BodyRecord* b : m.unbuilt)
        m.queue(*b);
    m.unbuilt.clear();
    m.sync();
    m.checkMoved();
    m.sync();
    m.stepping = false;
    m.followBodies();
    m.followTriggers();
    m.world.stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
    ++m.steps;
    m.writeBack();
    m.scan();
    m.collectEvents();
    m.dispatchAll();
}

void PhysicsWorld::objectDestroyed(GameObject&) {}

void PhysicsWorld::sceneLoaded() {
    impl_->pending.clear();
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
    return impl_->world;
}

btRigidBody* PhysicsWorld::bulletBody(RigidBody& body) {
    sync();
    BodyRecord* b = body.record_;
    return b && b->inWorld ? b->rb.get() : nullptr;
}

void PhysicsWorld::addAction(RigidBody& body, btActionInterface* action) {
    sync();
    BodyRecord* b = body.record_;
    if (!b || !action) return;
    if (std::find(b->actions.begin(), b->actions.end(), action) != b->actions.end()) return;
    impl_->removeActions(*b);
    b->actions.push_back(action);
    impl_->addActions(*b);
}

void PhysicsWorld::removeAction(RigidBody& body, btActionInterface* action) {
    BodyRecord* b = body.record_;
    if (!b) return;
    const bool had = b->actionsInWorld;
    impl_->removeActions(*b);
    std::erase(b->actions, action);
    if (had) impl_->addActions(*b);
}

bool PhysicsWorld::hasAction(RigidBody& body, btActionInterface* action) const {
    const BodyRecord* b = body.record_;
    return b && std::find(b->actions.begin(), b->actions.end(), action) != b->actions.end();
}

// ------------------------------------------------------- registrations

void PhysicsWorld::attach(RigidBody& body) {
    if (body.record_) return;
    auto rec = std::make_unique<BodyRecord>();
    rec->id = impl_->nextBodyId++;
    rec->body = &body;
    rec->object = &body.object();
    body.record_ = rec.get();
    impl_->queue(*rec);
    impl_->claimColliders(*rec);
    impl_->bodies.push_back(std::move(rec));
}

void PhysicsWorld::detach(RigidBody& body) {
    BodyRecord* b = body.record_;
    if (!b) return;
    Impl& m = *impl_;
    // Its colliders end their pairs and wait for a new place.
    auto members = b->solids;
    members.insert(members.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderRecord* r : members) {
        m.endPairs(*r);
        m.unplace(*r);
        m.queue(*r);
    }
    if (b->rb && b->inWorld) {
        body.pendingVelocity_ = gl(b->rb->getLinearVelocity());
        body.pendingAngular_ = gl(b->rb->getAngularVelocity());
    }
    m.removeBody(*b);
    std::erase(m.dirtyBodies, b);
    std::erase(m.unbuilt, b);
    body.record_ = nullptr;
    std::erase_if(m.bodies, [&](auto& p) { return p.get() == b; });
}

void PhysicsWorld::bodyChanged(RigidBody& body, bool structure) {
    BodyRecord* b = body.record_;
    if (!b) return;
    if (structure || Impl::kinematicMode(body) != b->kinematicMode) b->rebuild = true;
    impl_->queue(*b);
}

void PhysicsWorld::attach(Collider& collider) {
    if (collider.record_) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->id = impl_->nextId++;
    rec->collider = &collider;
    rec->object = &collider.object();
    collider.record_ = rec.get();
    rec->slot = impl_->colliders.size();
    impl_->queue(*rec);
    impl_->colliders.push_back(std::move(rec));
}

void PhysicsWorld::detach(Collider& collider) {
    ColliderRecord* r = collider.record_;
    if (!r) return;
    Impl& m = *impl_;
    m.endPairs(*r);
    m.unplace(*r);
    if (r->queued) std::erase(m.dirtyColliders, r);
    std::erase(m.retry, r);
    collider.record_ = nullptr;
    // Swap with the last record: the list's order means nothing.
    auto& list = m.colliders;
    const size_t slot = r->slot;
    if (slot != list.size() - 1) {
        std::swap(list[slot], list.back());
        list[slot]->slot = slot;
    }
    list.pop_back();
}

void PhysicsWorld::colliderChanged(Collider& collider, bool) {
    if (collider.record_) impl_->queue(*collider.record_);
}

}  // namespace platform
