#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>

#include "engine/base/Workers.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Application.h"
#include "engine/scene/SceneObject.h"

namespace {

// Broadphase groups. Queries ignore them and filter by their own rules.
constexpr int GroupCollider = 1 << 6;  ///< every enabled collider
constexpr int GroupSolid = 1 << 7;     ///< colliders that simulated bodies meet
constexpr int GroupBody = 1 << 8;      ///< simulated bodies
/// Seconds that a body keeps below its sleeping speeds before it sleeps.
constexpr float DeactivationTime = 1;
/// Contact pairs held in Bullet's pools; a fight of 400 enemies meets about 400 at once, and pairs beyond the
/// pool are allocated one by one. Bullet's own default, 4096, keeps megabytes of them.
constexpr int PooledPairs = 512;

constexpr float QueryFar = 100000.0f;
/// A query whose layers hold at most this many colliders tests each of them rather than search the tree.
constexpr std::size_t FewListed = 128;
constexpr float TouchTolerance = 1e-4f;
constexpr float Skin = 0.02f;

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
btTransform Pose(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

struct QueryFilter;
struct SweepCallback;
/// The layers a query may find colliders on: its mask, less what the layer matrix keeps from its own layer.
LayerMask QueryLayers(const QueryFilter& f);

std::unique_ptr<btCollisionShape> MakeShape(const Collider::Dimensions& d) {
    switch (d.kind) {
        case Collider::Shape::Box: return std::make_unique<btBoxShape>(ToBt(glm::max(d.halfExtents, Vector3(1e-4f))));
        case Collider::Shape::Sphere: return std::make_unique<btSphereShape>(std::max(d.radius, 1e-4f));
        case Collider::Shape::Capsule: {
            const float r = std::max(d.radius, 1e-4f);
            const float h = std::max(d.height - 2 * r, 0.0f);
            if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return nullptr;
}

}  // namespace

namespace {
/// A collider's object in the world; its user pointer is the scene object, for the layer filter. It keeps what
/// the queries ask of every candidate, as of the last sync, so that most are turned away without a look at
/// the collider.
struct ColliderObject : btCollisionObject {
    Collider* collider = nullptr;
    int layer = 0;
    bool trigger = false;
};

btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = PooledPairs;
    info.m_defaultMaxCollisionAlgorithmPoolSize = PooledPairs;
    return info;
}
}  // namespace

struct ColliderProxy {
    Collider* collider;
    std::unique_ptr<btCollisionShape> shape;
    ColliderObject object;
    std::uint64_t poseVersion = ~std::uint64_t{0};
    Vector3 scale{0, 0, 0};
    bool inWorld = false;
    bool moved = false;   ///< waits in one of the world's lists of moved colliders
    bool onBody = false;  ///< that list is the one of bodies' colliders waiting for a query, at `movedSlot`
    std::size_t movedSlot = 0;
    int listed = -1;  ///< the layer whose list holds it, while in the world
    std::size_t slot = 0;
    bool quiet = false;  ///< in the broadphase's tree of what cannot pair
};

struct BodyProxy {
    RigidBody* body;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCompoundShape> compound;
    btTransform centre = btTransform::getIdentity();  ///< the centre of mass in the object's frame
    std::unique_ptr<btRigidBody> rigid;
    std::uint64_t poseVersion = 0;
    int depth = 0;
    bool resting = false;             ///< asleep, its pose written once more since it fell asleep
    bool collides = false;            ///< has a collider of its own; without one it touches nothing
    bool placed = false;              ///< put where its transform says since the last step
    bool coasting = false;            ///< moved by its joint group, outside the simulation
    bool unlinked = false;            ///< may hold joints not yet in the world (in `Impl::unlinked`)
    std::size_t index = 0;            ///< its place in `Impl::bodies`
    std::vector<const Joint*> links;  ///< the linked joints it is held by, its own and its partners'
    int apart = -1;                   ///< the layer of the broadphase's apart tree that holds it, if one does
};

struct PhysicsWorld::Impl : PlaceWatcher {
    explicit Impl(PhysicsWorld& owner) : broadphase(owner) { layerFilter.owner = &owner; }

    btDefaultCollisionConfiguration configuration{PoolSizes()};
    BulletWorld::Dispatcher dispatcher{&configuration};
    BulletWorld::Broadphase broadphase;
    BulletWorld::IslandWorld world{&dispatcher, &broadphase, &configuration};

    struct LayerFilter : btOverlapFilterCallback {
        PhysicsWorld* owner;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
                !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
                return false;
            auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
            auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
            auto* sa = static_cast<SceneObject*>(oa->getUserPointer());
            auto* sb = static_cast<SceneObject*>(ob->getUserPointer());
            if (!owner->LayersMeet(sa->Layer(), sb->Layer())) return false;
            // The bodies of one object tree (a ragdoll's limbs) pass through each other.
            return oa->getUserIndex() != 2 || ob->getUserIndex() != 2 || &sa->Root() != &sb->Root();
        }
    } layerFilter;

    std::map<std::uint64_t, std::unique_ptr<ColliderProxy>> colliders;  ///< by serial
    /// The triggers among them, by serial too: each step looks for what overlaps them, and they are few.
    std::map<std::uint64_t, ColliderProxy*> triggers;
    void Classify(ColliderProxy& p) {
        if (p.collider->IsTrigger())
            triggers[p.collider->Serial()] = &p;
        else
            triggers.erase(p.collider->Serial());
    }
    /// The colliders of each object that has any in the world. Such an object is watched for its next move
    /// until it makes one; its colliders then wait in `moved` for the next sync.
    std::unordered_map<const SceneObject*, std::vector<ColliderProxy*>> onObject;
    std::vector<ColliderProxy*> moved, movedOnBodies;
    /// Parents before children, so that a child's pose is written after its parent's; among equals, in the
    /// order they came. A body taken out leaves a gap, and one added comes last: both are put in order at the
    /// next step (`Order`), so that a heap of bodies that come or go together costs no more than a step's sort.
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    bool bodiesChanged = false;
    /// Where the step leaves each body, by its place in `bodies`.
    struct Placement {
        bool moved = false;
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Placement> poses;
    void Order() {
        std::erase(bodies, nullptr);
        std::stable_sort(bodies.begin(), bodies.end(),
                         [](const auto& a, const auto& b) { return a->depth < b->depth; });
        for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->index = i;
    }

    struct JointLink {
        Ref<Joint> joint;
        const Joint* key;  ///< the joint it was made for, to know the link by
        BodyProxy* a;
        BodyProxy* b;  ///< nullptr: held to the world
        std::unique_ptr<btTypedConstraint> constraint;
    };
    std::list<JointLink> joints;
    std::unordered_map<const Joint*, std::list<JointLink>::iterator> linked;  ///< the joints of `joints`
    /// Takes a joint out of the world and off its bodies' lists.
    void Unlink(std::list<JointLink>::iterator link) {
        world.removeConstraint(link->constraint.get());
        for (BodyProxy* b : {link->a, link->b})
            if (b) std::erase(b->links, link->key);
        linked.erase(link->key);
        joints.erase(link);
    }
    /// The bodies that may hold a joint not yet linked: built or given a joint since the last step, or holding
    /// one that waits for its partner to be simulated.
    std::vector<BodyProxy*> unlinked;
    void MayLink(BodyProxy& b) {
        if (std::exchange(b.unlinked, true)) return;
        unlinked.push_back(&b);
    }
    /// Bodies held together by joints that touch nothing and are held to nothing else. Such a group moving as
    /// one (a ragdoll that has lost its colliders, falling through the floor) keeps its shape by itself: its
    /// joints carry no load. While it coasts, it leaves the simulation and falls by itself; it comes back
    /// as soon as its bodies part (a push on one of them) or one is put somewhere.
    struct JointGroup {
        std::vector<BodyProxy*> bodies;
        std::vector<btTypedConstraint*> joints;
        bool coasting = false;
    };
    std::vector<JointGroup> groups;
    void GroupJoints();
    /// Which groups coast in the coming step.
    void Coast();
    /// Moves the coasting groups by a step.
    void Glide(float seconds);

    struct PairKey {
        std::uint64_t a, b;
        auto operator<=>(const PairKey&) const = default;
    };
    struct Pair {
        Ref<Collider> a, b;
    };
    std::map<PairKey, Pair> triggerPairs;

    std::vector<Collider*> scratch;  ///< reused by the queries that write into a caller's buffer
    std::vector<const btCollisionObject*> candidates;

    /// The colliders passing the filter that touch the shape, in creation order, into `found`.
    void Overlapping(const btConvexShape& shape, const btTransform& pose, const QueryFilter& filter,
                     std::vector<Collider*>& found);
    /// Sweeps the shape, unturned, from `from` to `to`, and tells the callback what it meets first, as
    /// the world's own sweep would.
    void Sweep(const btConvexShape& shape, const btVector3& from, const btVector3& to, SweepCallback& callback);

    void Sync(ColliderProxy& p);
    /// Brings every collider whose object moved since its last sync up to date, and watches its object again;
    /// a simulated body's own colliders wait for a query that may find them (`ReadyFor`).
    void SyncMoved() { Sync(moved); }
    /// Objects may move on the workers (animators that stand apart set their bones there), each telling of it.
    std::mutex movedMutex;
    void Moved(SceneObject& object) override {
        const std::lock_guard lock(movedMutex);
        const auto found = onObject.find(&object);
        if (found == onObject.end()) return;
        bool waits = false;
        for (ColliderProxy* p : found->second) {
            if (p->onBody) {
                // A waiting collider hears only of a change of layer, which the choice of trees hangs on:
                // that is taken at the next query like any other move.
                if (p->object.layer != object.Layer())
                    Unwait(*p);
                else
                    waits = true;
                continue;
            }
            if (p->moved) continue;
            p->moved = true;
            // A simulated body's own collider moves with it at every step, and only queries look at it.
            if (p->inWorld && p->quiet && !p->object.trigger && p->object.layer == object.Layer()) {
                p->onBody = true;
                p->movedSlot = movedOnBodies.size();
                movedOnBodies.push_back(p);
                waits = true;
            } else {
                moved.push_back(p);
            }
        }
        // Every other collider of the object is brought up to date at the next sync, which watches it again.
        if (waits) object.WatchNextLayerChange(this);
    }
    /// Moves a waiting body's collider over to the colliders brought up to date at the next query or step.
    void Unwait(ColliderProxy& p) {
        movedOnBodies[p.movedSlot] = movedOnBodies.back();
        movedOnBodies[p.movedSlot]->movedSlot = p.movedSlot;
        movedOnBodies.pop_back();
        p.onBody = false;
        moved.push_back(&p);
    }
    void Sync(std::vector<ColliderProxy*>& list) {
        for (ColliderProxy* p : list) {
            p->moved = p->onBody = false;
            Sync(*p);
            p->collider->Object().WatchNextMove(this);
        }
        list.clear();
    }
    /// Brings up to date what a query with this filter may find, and says whether it looks in the tree of what
    /// cannot pair.
    bool ReadyFor(const QueryFilter& f) {
        SyncMoved();
        if (!movedOnBodies.empty()) {
            const LayerMask layers = QueryLayers(f);
            for (std::size_t l = 0; l < LayerCount; ++l)
                if ((layers & Layers::Bit(static_cast<int>(l))) && quietOnLayer[l] > quietTriggersOnLayer[l]) {
                    Sync(movedOnBodies);
                    break;
                }
        }
        return SearchesQuiet(f);
    }
    /// The colliders in the world on each layer, in no order. A query for layers that hold few looks at
    /// each of them instead of searching the tree, which would walk through every box near it.
    std::array<std::vector<ColliderProxy*>, LayerCount> onLayer;
    std::size_t Listed(LayerMask mask) const {
        std::size_t listed = 0;
        for (std::size_t l = 0; l < LayerCount; ++l)
            if (mask & Layers::Bit(static_cast<int>(l))) listed += onLayer[l].size();
        return listed;
    }
    template <class F>
    void ForEachListed(LayerMask mask, F&& each) const {
        for (std::size_t l = 0; l < LayerCount; ++l)
            if (mask & Layers::Bit(static_cast<int>(l)))
                for (const ColliderProxy* p : onLayer[l]) each(*p);
    }
    /// How many of them are in the tree of what cannot pair, and how many of those are triggers: a query that
    /// cannot find any of them leaves that tree out.
    std::array<int, LayerCount> quietOnLayer{}, quietTriggersOnLayer{};
    void List(ColliderProxy& p) {
        if (!Layers::Bit(p.object.layer)) return;
        const auto layer = static_cast<std::size_t>(p.object.layer);
        p.listed = p.object.layer;
        p.slot = onLayer[layer].size();
        onLayer[layer].push_back(&p);
        quietOnLayer[layer] += p.quiet;
        quietTriggersOnLayer[layer] += p.quiet && p.object.trigger;
    }
    void Unlist(ColliderProxy& p) {
        if (p.listed < 0) return;
        const auto layer = static_cast<std::size_t>(p.listed);
        auto& list = onLayer[layer];
        list[p.slot] = list.back();
        list[p.slot]->slot = p.slot;
        list.pop_back();
        quietOnLayer[layer] -= p.quiet;
        quietTriggersOnLayer[layer] -= p.quiet && p.object.trigger;
        p.listed = -1;
    }
    /// Whether a query with this filter may find something in the tree of what cannot pair.
    bool SearchesQuiet(const QueryFilter& f) const;

    /// The layer of the broadphase's apart tree that a body belongs in: its own, when it collides on a layer
    /// that does not meet itself.
    int ApartLayer(const BodyProxy& b) const {
        const int layer = b.body->Object().Layer();
        return b.collides && !layerFilter.owner->LayersMeet(layer, layer) ? layer : -1;
    }
    static int GroupOf(const BodyProxy& b) { return GroupBody | (b.apart >= 0 ? BulletWorld::ApartOn(b.apart) : 0); }
    /// Puts the bodies whose layer, or the layer matrix, changed in the tree they now belong in.
    void Regroup() {
        for (auto& b : bodies) {
            const int apart = ApartLayer(*b);
            if (apart == b->apart) continue;
            world.removeRigidBody(b->rigid.get());
            b->apart = apart;
            world.addRigidBody(b->rigid.get(), GroupOf(*b), GroupSolid | GroupBody);
        }
    }
    void Place(ColliderProxy& p);
    void Insert(ColliderProxy& p);
    void Extract(ColliderProxy& p) {
        if (p.inWorld) world.removeCollisionObject(&p.object);
        p.inWorld = false;
        Unlist(p);
    }
    bool SimulatedBodyOwns(const Collider& c) const {
        RigidBody* body = c.AttachedBody();
        return body && body->IsSimulated();
    }
    void BuildBody(BodyProxy& b);
    void DropJoints(BodyProxy* b);
    void LinkJoints();
};

namespace {

/// The query rules shared by every search: enabled colliders on the mask, triggers as asked.
struct QueryFilter {
    LayerMask mask;
    bool hitTriggers;
    const Collider* ignore = nullptr;
    const SceneObject* ignoreObject = nullptr;
    const PhysicsWorld* layerMatrix = nullptr;  ///< also apply the layer matrix, from this layer
    int layer = 0;
    bool ignoreCharacters = false;  ///< pass over character controllers
};

LayerMask QueryLayers(const QueryFilter& f) {
    LayerMask layers = f.mask;
    if (f.layerMatrix && Layers::Bit(f.layer))
        layers &= ~f.layerMatrix->ignoredLayers[static_cast<std::size_t>(f.layer)];
    return layers;
}

Collider* ColliderOf(const btCollisionObject* o) {
    // Collider objects carry their proxy in the user index slots; bodies do not.
    if (o->getUserIndex() != 1) return nullptr;
    return static_cast<const ColliderObject*>(o)->collider;
}

bool Passes(const QueryFilter& f, const btCollisionObject* o) {
    Collider* c = ColliderOf(o);
    if (!c || c == f.ignore) return false;
    const auto& mirror = *static_cast<const ColliderObject*>(o);
    if (mirror.trigger && !f.hitTriggers) return false;
    if (!(f.mask & Layers::Bit(mirror.layer))) return false;
    if (f.layerMatrix && !f.layerMatrix->LayersMeet(f.layer, mirror.layer)) return false;
    if (o->getUserPointer() == f.ignoreObject) return false;
    if (f.ignoreCharacters && dynamic_cast<const CharacterController*>(c)) return false;
    return true;
}

/// For the length of a query, has the broadphase look in its tree of what cannot pair, or not.
class Searching {
public:
    Searching(BulletWorld::Broadphase& broadphase, bool quiet) : broadphase_(broadphase) {
        broadphase_.querying = true;
        broadphase_.searchQuiet = quiet;
    }
    ~Searching() { broadphase_.querying = broadphase_.searchQuiet = false; }
    Searching(const Searching&) = delete;
    Searching& operator=(const Searching&) = delete;

private:
    BulletWorld::Broadphase& broadphase_;
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const QueryFilter& filter;
    btVector3 direction;
    SweepCallback(const QueryFilter& f, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), filter(f), direction((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Passes(filter, static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // What the shape moves away from or along does not stop it.
        if (normal.dot(direction) > -1e-4f) return 1;
        return ClosestConvexResultCallback::addSingleResult(result, true);
    }
};

/// How far a point is from a shape's core, the shape less its margin, where the core is a point (a sphere), a
/// segment (a capsule) or a box; nothing for other shapes.
std::optional<btScalar> CoreDistance(const btConvexShape& shape, const btTransform& pose, const btVector3& point) {
    const btVector3 p = pose.invXform(point);
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: return p.length();
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const int up = capsule.getUpAxis();
            btVector3 nearest(0, 0, 0);
            nearest[up] = btClamped(p[up], -capsule.getHalfHeight(), capsule.getHalfHeight());
            return (p - nearest).length();
        }
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithoutMargin().absolute();
            btVector3 nearest;
            for (int i = 0; i < 3; ++i) nearest[i] = btClamped(p[i], -half[i], half[i]);
            return (p - nearest).length();
        }
        default: return std::nullopt;
    }
}

/// Whether two convex shapes touch or overlap: a distance test of their cores less their margins, with no
/// penetration depth to work out. A sphere (the most asked) is measured from its centre directly.
bool Touch(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
    if (a->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        if (const auto distance = CoreDistance(*b, tb, ta.getOrigin()))
            return *distance - a->getMargin() - b->getMargin() <= TouchTolerance;
    btGjkEpaSolver2::sResults results;
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, tb.getOrigin() - ta.getOrigin(), results))
        return results.status == btGjkEpaSolver2::sResults::Penetrating;
    return results.distance - a->getMargin() - b->getMargin() <= TouchTolerance;
}

/// A ball swept along a segment: a sphere (a segment of no length) or a capsule, where it stands.
struct Rounded {
    btVector3 centre;
    btVector3 axis;  ///< unit
    btScalar half;   ///< half the segment's length
    btScalar radius;

    btVector3 Nearest(const btVector3& p) const {
        return centre + axis * btClamped((p - centre).dot(axis), -half, half);
    }
    bool Contains(const btVector3& p) const { return (p - Nearest(p)).length2() < radius * radius; }
};

/// A sphere or a capsule as placed; nothing for other shapes.
std::optional<Rounded> RoundedOf(const btCollisionShape& shape, const btTransform& pose) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            return Rounded{pose.getOrigin(), btVector3(0, 1, 0), 0,
                           static_cast<const btSphereShape&>(shape).getRadius()};
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            return Rounded{pose.getOrigin(), pose.getBasis().getColumn(capsule.getUpAxis()), capsule.getHalfHeight(),
                           capsule.getRadius()};
        }
        default: return std::nullopt;
    }
}

/// Where a ray from `from`, outside the shape, along the unit `direction` first enters it, measured along it,
/// with the surface's normal there; nothing when it misses within `reach`.
std::optional<btScalar> EnterRounded(const Rounded& shape, const btVector3& from, const btVector3& direction,
                                     btScalar reach, btVector3& normal) {
    const btScalar r = shape.radius;
    // A ball about `centre`: the nearer root of |from + t direction - centre| = r.
    auto ball = [&](const btVector3& centre) -> std::optional<btScalar> {
        const btVector3 m = from - centre;
        const btScalar b = m.dot(direction), c = m.length2() - r * r;
        if (c < 0 || b > 0) return std::nullopt;  // inside, or heading away
        const btScalar disc = b * b - c;
        if (disc < 0) return std::nullopt;
        return -b - btSqrt(disc);
    };
    std::optional<btScalar> t;
    if (shape.half > 0) {
        // The side: the cylinder about the axis, between the ends.
        const btVector3 m = from - shape.centre;
        const btVector3 across = m - shape.axis * m.dot(shape.axis);
        const btVector3 heading = direction - shape.axis * direction.dot(shape.axis);
        const btScalar a = heading.length2(), b = across.dot(heading), c = across.length2() - r * r;
        if (a > SIMD_EPSILON && b * b - a * c >= 0) {
            const btScalar side = (-b - btSqrt(b * b - a * c)) / a;
            const btScalar at = (m + direction * side).dot(shape.axis);
            if (side >= 0 && at >= -shape.half && at <= shape.half) t = side;
        }
    }
    // The ends, where the side was missed.
    for (const btScalar end : {-shape.half, shape.half}) {
        if (const auto e = ball(shape.centre + shape.axis * end); e && (!t || *e < *t)) t = e;
        if (shape.half == 0) break;
    }
    if (!t || *t > reach) return std::nullopt;
    const btVector3 at = from + direction * *t;
    normal = (at - shape.Nearest(at)).normalized();
    return t;
}

/// Where a ray from `from` along the unit `direction` first enters a ball, capsule or box, measured along it,
/// with the surface's normal there; nothing when it misses the shape within `reach` or starts inside it.
std::optional<btScalar> Enter(const btConvexShape& shape, const btTransform& pose, const btVector3& from,
                              const btVector3& direction, btScalar reach, btVector3& normal) {
    if (const auto rounded = RoundedOf(shape, pose)) {
        if (rounded->Contains(from)) return std::nullopt;
        return EnterRounded(*rounded, from, direction, reach, normal);
    }
    if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) return std::nullopt;
    const btVector3 o = pose.invXform(from);
    const btVector3 d = pose.getBasis().transpose() * direction;
    const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin().absolute();
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        if (btFabs(o[i]) > half[i]) inside = false;
        if (btFabs(d[i]) < SIMD_EPSILON) {
            if (btFabs(o[i]) > half[i]) return std::nullopt;  // alongside, outside this slab
            continue;
        }
        btScalar near = (-half[i] - o[i]) / d[i], far = (half[i] - o[i]) / d[i];
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            axis = i;
        }
        leave = std::min(leave, far);
    }
    if (inside || axis < 0 || enter > leave || enter < 0 || enter > reach) return std::nullopt;
    btVector3 n(0, 0, 0);
    n[axis] = d[axis] > 0 ? -1 : 1;
    normal = pose.getBasis() * n;
    return enter;
}

/// The first collider passing the filter that a ray enters, found by walking the broadphase's trees.
struct FirstEntered : btBroadphaseRayCallback {
    const QueryFilter& filter;
    btVector3 from, direction;
    const btCollisionObject* hit = nullptr;
    btScalar distance;
    btVector3 normal{0, 0, 0};
    FirstEntered(const QueryFilter& f, const btVector3& origin, const btVector3& unit, btScalar length)
        : filter(f), from(origin), direction(unit), distance(length) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = unit[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / unit[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!Passes(filter, o)) return true;
        btVector3 n;
        const auto t = Enter(*static_cast<const btConvexShape*>(o->getCollisionShape()), o->getWorldTransform(), from,
                             direction, distance, n);
        if (t && (!hit || *t < distance)) {
            hit = o;
            distance = *t;
            normal = n;
        }
        return true;
    }
};

/// Every collider object passing the filter whose box meets the given box, in no particular order.
struct Gather : btBroadphaseAabbCallback {
    const QueryFilter& filter;
    std::vector<const btCollisionObject*>& found;
    Gather(const QueryFilter& f, std::vector<const btCollisionObject*>& out) : filter(f), found(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (Passes(filter, o)) found.push_back(o);
        return true;
    }
};
}  // namespace

bool PhysicsWorld::Impl::SearchesQuiet(const QueryFilter& f) const {
    const LayerMask layers = QueryLayers(f);
    for (std::size_t l = 0; l < LayerCount; ++l) {
        const int there = quietOnLayer[l] - (f.hitTriggers ? 0 : quietTriggersOnLayer[l]);
        if ((layers & Layers::Bit(static_cast<int>(l))) && there > 0) return true;
    }
    return false;
}

void PhysicsWorld::Impl::Overlapping(const btConvexShape& shape, const btTransform& pose, const QueryFilter& filter,
                                     std::vector<Collider*>& found) {
    const bool quiet = ReadyFor(filter);
    btVector3 lo, hi;
    shape.getAabb(pose, lo, hi);
    candidates.clear();
    if (Listed(filter.mask) <= FewListed) {
        lo -= btVector3(TouchTolerance, TouchTolerance, TouchTolerance);
        hi += btVector3(TouchTolerance, TouchTolerance, TouchTolerance);
        ForEachListed(filter.mask, [&](const ColliderProxy& p) {
            const btBroadphaseProxy& box = *p.object.getBroadphaseHandle();
            if (TestAabbAgainstAabb2(lo, hi, box.m_aabbMin, box.m_aabbMax) && Passes(filter, &p.object))
                candidates.push_back(&p.object);
        });
    } else {
        Gather gather(filter, candidates);
        const Searching searching(broadphase, quiet);
        broadphase.aabbTest(lo, hi, gather);
    }
    for (const btCollisionObject* o : candidates) {
        const auto* other = static_cast<const btConvexShape*>(o->getCollisionShape());
        if (Touch(&shape, pose, other, o->getWorldTransform())) found.push_back(ColliderOf(o));
    }
    std::sort(found.begin(), found.end(), [](Collider* a, Collider* b) { return a->Serial() < b->Serial(); });
}

void PhysicsWorld::Impl::Sweep(const btConvexShape& shape, const btVector3& from, const btVector3& to,
                               SweepCallback& callback) {
    const btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), to);
    btVector3 lo, hi, endLo, endHi;
    shape.getAabb(start, lo, hi);
    shape.getAabb(end, endLo, endHi);
    lo.setMin(endLo);
    hi.setMax(endHi);
    struct Wanted : btBroadphaseAabbCallback {
        const SweepCallback& callback;
        std::vector<const btCollisionObject*>& found;
        Wanted(const SweepCallback& c, std::vector<const btCollisionObject*>& out) : callback(c), found(out) {}
        bool process(const btBroadphaseProxy* proxy) override {
            if (callback.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
                found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } wanted(callback, candidates);
    candidates.clear();
    broadphase.aabbTest(lo, hi, wanted);

    // A ball or an upright capsule against a ball or a capsule along the same line (the characters) meets it
    // where its centre enters the one shape they make together: worked out directly, where the general
    // sweep would close in on it step by step.
    const auto moving = RoundedOf(shape, start);
    const btVector3 delta = to - from;
    const btScalar length = delta.length();
    for (const btCollisionObject* o : candidates) {
        const auto other =
            moving && length > SIMD_EPSILON ? RoundedOf(*o->getCollisionShape(), o->getWorldTransform()) : std::nullopt;
        const bool along =
            other && (moving->half == 0 || other->half == 0 || btFabs(moving->axis.dot(other->axis)) > 1 - 1e-6f);
        if (!along) {
            btCollisionWorld::objectQuerySingle(&shape, start, end, const_cast<btCollisionObject*>(o),
                                                o->getCollisionShape(), o->getWorldTransform(), callback, 0);
            continue;
        }
        const Rounded both{other->centre, other->half > 0 ? other->axis : moving->axis, moving->half + other->half,
                           moving->radius + other->radius};
        const btVector3 direction = delta / length;
        btVector3 normal;
        btScalar fraction = 0;
        if (both.Contains(from)) {
            // Already in it: stopped at once if it heads further in.
            normal = from - both.Nearest(from);
            if (normal.length2() < SIMD_EPSILON) continue;
            normal.normalize();
        } else if (const auto t = EnterRounded(both, from, direction, length, normal)) {
            fraction = *t / length;
        } else {
            continue;
        }
        if (fraction >= callback.m_closestHitFraction) continue;
        const btVector3 centre = from + delta * fraction;
        const btVector3 point = other->Nearest(centre) + normal * other->radius;
        btCollisionWorld::LocalConvexResult result(o, nullptr, normal, point, fraction);
        callback.addSingleResult(result, true);
    }
}

// The world.

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->layerFilter);
    impl_->world.setForceUpdateAllAabbs(false);
    impl_->broadphase.setVelocityPrediction(2);
    impl_->world.setGravity(ToBt(gravity));
    impl_->world.getSolverInfo().m_numIterations = 10;
    gDeactivationTime = DeactivationTime;
    impl_->scratch.reserve(128);
    impl_->candidates.reserve(128);
    impl_->moved.reserve(256);
    Application::Current().Phase(FramePhase::FixedStep).Add(this, [this] { Step(FrameTime::FixedStep); });
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& link : impl_->joints) impl_->world.removeConstraint(link.constraint.get());
    impl_->joints.clear();
    for (auto& b : impl_->bodies) {
        if (!b) continue;
        impl_->world.removeRigidBody(b->rigid.get());
        b->body->proxy_ = nullptr;
    }
    for (auto& [serial, p] : impl_->colliders) {
        impl_->Extract(*p);
        p->collider->proxy_ = nullptr;
        p->collider->Object().WatchNextMove(nullptr);
    }
}

PhysicsWorld& PhysicsWorld::Current() { return Device::Current().Extension<PhysicsWorld>(); }

bool PhysicsWorld::LayersMeet(int a, int b) const {
    if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount) return true;
    return !(ignoredLayers[static_cast<std::size_t>(a)] & Layers::Bit(b));
}

std::vector<Collider*> PhysicsWorld::Colliders() const {
    std::vector<Collider*> all;
    for (auto& [serial, p] : impl_->colliders) all.push_back(p->collider);
    return all;
}

// Colliders.

void PhysicsWorld::Impl::Place(ColliderProxy& p) {
    const SceneObject& o = p.collider->Object();
    const Quaternion rotation = p.collider->KeepsUpright() ? Math::Identity : o.Rotation();
    p.object.setWorldTransform(Pose(p.collider->WorldCenter(), rotation));
}

void PhysicsWorld::Impl::Insert(ColliderProxy& p) {
    if (p.onBody) Unwait(p);  // it may become solid: the next sync places it
    Extract(p);
    const Collider& c = *p.collider;
    const bool solid = !c.IsTrigger() && !SimulatedBodyOwns(c);
    int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!solid) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p.object.setCollisionFlags(flags);
    p.object.trigger = c.IsTrigger();
    p.object.setActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(&p.object, GroupCollider | (solid ? GroupSolid : 0), solid ? GroupBody : 0);
    p.inWorld = true;
    p.quiet = !solid;
    List(p);
}

void PhysicsWorld::Impl::Sync(ColliderProxy& p) {
    const SceneObject& o = p.collider->Object();
    if (p.object.layer != o.Layer()) {
        Unlist(p);
        p.object.layer = o.Layer();
        if (p.inWorld) List(p);
    }
    if (o.PoseVersion() == p.poseVersion) return;
    p.poseVersion = o.PoseVersion();
    const Vector3 scale = o.LossyScale();
    if (scale != p.scale || !p.shape) {
        p.scale = scale;
        const bool was = p.inWorld;
        Extract(p);
        p.shape = MakeShape(p.collider->WorldDimensions());
        p.object.setCollisionShape(p.shape.get());
        Place(p);
        if (was || !p.inWorld) Insert(p);
        return;
    }
    Place(p);
    if (p.inWorld) world.updateSingleAabb(&p.object);
}

void PhysicsWorld::AddCollider(Collider& c) {
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->collider = &c;
    proxy->object.setUserIndex(1);
    proxy->object.setUserPointer(&c.Object());
    proxy->object.collider = &c;
    c.proxy_ = proxy.get();
    ColliderProxy& p = *proxy;
    impl_->colliders.emplace(c.Serial(), std::move(proxy));
    impl_->Classify(p);
    impl_->onObject[&c.Object()].push_back(&p);
    impl_->Sync(p);
    if (!p.inWorld) impl_->Insert(p);
    c.Object().WatchNextMove(impl_.get());
    if (RigidBody* body = c.AttachedBody(); body && body->IsSimulated()) body->Refresh();
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    const auto found = impl_->colliders.find(c.Serial());
    if (found == impl_->colliders.end() || found->second->collider != &c) return;
    ColliderProxy* p = found->second.get();
    impl_->Extract(*p);
    if (p->onBody) impl_->Unwait(*p);
    if (p->moved) std::erase(impl_->moved, p);
    const auto mine = impl_->onObject.find(&c.Object());
    std::erase(mine->second, p);
    if (mine->second.empty()) {
        impl_->onObject.erase(mine);
        c.Object().WatchNextMove(nullptr);
    }
    c.proxy_ = nullptr;
    impl_->triggers.erase(c.Serial());
    impl_->colliders.erase(found);
    if (RigidBody* body = c.AttachedBody(); body && body->IsSimulated()) body->Refresh();
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    if (!c.proxy_) return;
    c.proxy_->poseVersion = ~std::uint64_t{0};
    c.proxy_->shape.reset();
    impl_->Classify(*c.proxy_);
    impl_->Sync(*c.proxy_);
    impl_->Insert(*c.proxy_);
    if (RigidBody* body = c.AttachedBody(); body && body->IsSimulated()) body->Refresh();
}

// Queries.

int PhysicsWorld::Overlap(Collider::Shape shape, Vector3 center, Vector3 halfExtents, Quaternion rotation,
                          std::span<Collider*> results, LayerMask mask, TriggerQuery triggers) {
    btBoxShape box(ToBt(glm::max(halfExtents, Vector3(1e-4f))));
    btSphereShape sphere(std::max(halfExtents.x, 1e-4f));
    const btConvexShape& probe = shape == Collider::Shape::Box ? static_cast<const btConvexShape&>(box) : sphere;
    const QueryFilter filter{
        mask, triggers == TriggerQuery::Default ? queriesHitTriggers : triggers == TriggerQuery::Collide};
    auto& found = impl_->scratch;
    found.clear();
    impl_->Overlapping(probe, Pose(center, rotation), filter, found);
    const std::size_t count = std::min(found.size(), results.size());
    std::copy_n(found.begin(), count, results.begin());
    return static_cast<int>(count);
}

std::vector<Collider*> PhysicsWorld::Overlap(Collider::Shape shape, Vector3 center, Vector3 halfExtents,
                                             Quaternion rotation, LayerMask mask, TriggerQuery triggers) {
    Overlap(shape, center, halfExtents, rotation, std::span<Collider*>{}, mask, triggers);
    return impl_->scratch;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RayHit& hit, float maxDistance, LayerMask mask,
                           TriggerQuery triggers) {
    const Vector3 d = Math::Normalized(direction);
    if (d == Math::Zero || !(maxDistance > 0)) return false;
    const float length = std::min(maxDistance, QueryFar);
    const btVector3 from = ToBt(origin), to = ToBt(origin + d * length);
    const QueryFilter filter{
        mask, triggers == TriggerQuery::Default ? queriesHitTriggers : triggers == TriggerQuery::Collide};
    FirstEntered first(filter, from, ToBt(d), length);
    const bool quiet = impl_->ReadyFor(filter);
    if (impl_->Listed(mask) <= FewListed) {
        btVector3 lo = from, hi = from;
        lo.setMin(to);
        hi.setMax(to);
        impl_->ForEachListed(mask, [&](const ColliderProxy& p) {
            const btBroadphaseProxy& box = *p.object.getBroadphaseHandle();
            if (TestAabbAgainstAabb2(lo, hi, box.m_aabbMin, box.m_aabbMax)) first.process(&box);
        });
    } else {
        const Searching searching(impl_->broadphase, quiet);
        impl_->broadphase.rayTest(from, to, first, btVector3(0, 0, 0), btVector3(0, 0, 0));
    }
    if (!first.hit) return false;
    hit.point = FromBt(from + ToBt(d) * first.distance);
    hit.normal = Math::Normalized(FromBt(first.normal));
    hit.distance = first.distance;
    hit.collider = ColliderOf(first.hit);
    return true;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RayHit& hit, float maxDistance,
                              LayerMask mask, TriggerQuery triggers) {
    const Vector3 d = Math::Normalized(direction);
    if (d == Math::Zero || !(maxDistance > 0)) return false;
    const float length = std::min(maxDistance, QueryFar);
    btSphereShape sphere(std::max(radius, 1e-4f));
    const btVector3 from = ToBt(origin), to = ToBt(origin + d * length);
    const QueryFilter filter{
        mask, triggers == TriggerQuery::Default ? queriesHitTriggers : triggers == TriggerQuery::Collide};
    SweepCallback callback(filter, from, to);
    const Searching searching(impl_->broadphase, impl_->ReadyFor(filter));
    impl_->Sweep(sphere, from, to, callback);
    if (!callback.hasHit()) return false;
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.normal = Math::Normalized(FromBt(callback.m_hitNormalWorld));
    hit.distance = callback.m_closestHitFraction * length;
    hit.collider = ColliderOf(callback.m_hitCollisionObject);
    return true;
}

// Bodies.

void PhysicsWorld::Impl::BuildBody(BodyProxy& b) {
    RigidBody& body = *b.body;
    SceneObject& o = body.Object();
    b.shapes.clear();
    b.compound = std::make_unique<btCompoundShape>();
    const Vector3 scale = o.LossyScale();
    for (Collider* c : o.GetComponents<Collider>()) {
        if (!c->IsActiveAndEnabled() || c->IsTrigger()) continue;
        auto shape = MakeShape(c->WorldDimensions());
        b.compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c->Center() * scale)), shape.get());
        b.shapes.push_back(std::move(shape));
    }
    const bool collides = !b.shapes.empty();
    b.collides = collides;
    b.coasting = false;
    if (!collides) {
        // A body without a collider still falls and swings on its joints, as a small ball that touches nothing.
        auto shape = std::make_unique<btSphereShape>(0.05f);
        b.compound->addChildShape(btTransform::getIdentity(), shape.get());
        b.shapes.push_back(std::move(shape));
    }
    // The body turns about its centre of mass: its shapes are laid out about it, and the object sits at
    // an offset from it.
    const float mass = std::max(body.Mass(), 1e-3f);
    std::vector<btScalar> masses(static_cast<std::size_t>(b.compound->getNumChildShapes()),
                                 mass / static_cast<float>(b.compound->getNumChildShapes()));
    btVector3 inertia(0, 0, 0);
    b.compound->calculatePrincipalAxisTransform(masses.data(), b.centre, inertia);
    b.centre.setBasis(btMatrix3x3::getIdentity());
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i)
        b.compound->updateChildTransform(i, b.centre.inverse() * b.compound->getChildTransform(i), false);
    b.compound->recalculateLocalAabb();
    b.compound->calculateLocalInertia(mass, inertia);
    btVector3 velocity(0, 0, 0), angular(0, 0, 0);
    if (b.rigid) {
        velocity = b.rigid->getLinearVelocity();
        angular = b.rigid->getAngularVelocity();
        world.removeRigidBody(b.rigid.get());
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.compound.get(), inertia);
    info.m_startWorldTransform = Pose(o.Position(), o.Rotation()) * b.centre;
    info.m_friction = 0.8f;
    info.m_restitution = 0.0f;
    // Strong turning damping, rolling friction and eager sleep let limbs held by joints settle.
    info.m_linearDamping = body.Damping();
    info.m_angularDamping = 0.85f;
    info.m_rollingFriction = 0.05f;
    info.m_linearSleepingThreshold = 0.8f;
    info.m_angularSleepingThreshold = 2.5f;
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserPointer(&o);
    b.rigid->setUserIndex(2);
    b.rigid->setLinearVelocity(velocity);
    b.rigid->setAngularVelocity(angular);
    b.apart = ApartLayer(b);
    world.addRigidBody(b.rigid.get(), GroupOf(b), collides ? GroupSolid | GroupBody : 0);
    b.rigid->setGravity(body.UseGravity() ? world.getGravity() : btVector3(0, 0, 0));
    b.poseVersion = o.PoseVersion();
    int depth = 0;
    for (SceneObject* p = o.Parent(); p; p = p->Parent()) ++depth;
    b.depth = depth;
}

void PhysicsWorld::AddBody(RigidBody& body) {
    auto proxy = std::make_unique<BodyProxy>();
    proxy->body = &body;
    body.proxy_ = proxy.get();
    impl_->BuildBody(*proxy);
    impl_->MayLink(*proxy);
    proxy->index = impl_->bodies.size();
    impl_->bodies.push_back(std::move(proxy));
    // Its colliders stop counting as solid for other bodies: the body stands for them.
    for (Collider* c : body.Object().GetComponents<Collider>())
        if (c->proxy_) impl_->Insert(*c->proxy_);
    impl_->bodiesChanged = true;
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
    BodyProxy* b = body.proxy_;
    if (!b) return;
    impl_->DropJoints(b);
    if (b->unlinked) std::erase(impl_->unlinked, b);
    impl_->world.removeRigidBody(b->rigid.get());
    body.proxy_ = nullptr;
    impl_->bodies[b->index].reset();
    for (Collider* c : body.Object().GetComponents<Collider>())
        if (c->proxy_) impl_->Insert(*c->proxy_);
    impl_->bodiesChanged = true;
}

Vector3 PhysicsWorld::BodyVelocity(const RigidBody& body) const {
    return body.proxy_ ? FromBt(body.proxy_->rigid->getLinearVelocity()) : Math::Zero;
}
void PhysicsWorld::BodyImpulse(RigidBody& body, Vector3 impulse) {
    if (!body.proxy_) return;
    body.proxy_->rigid->activate(true);
    body.proxy_->rigid->applyCentralImpulse(ToBt(impulse));
}
bool PhysicsWorld::BodySleeping(const RigidBody& body) const {
    return body.proxy_ && body.proxy_->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::Impl::DropJoints(BodyProxy* b) {
    while (!b->links.empty()) {
        const auto link = linked.at(b->links.back());
        BodyProxy* owner = link->a;
        Unlink(link);
        if (owner != b) MayLink(*owner);  // its joint waits for its partner again
    }
}

void PhysicsWorld::JointChanged(Joint& joint) {
    Impl& w = *impl_;
    if (const auto found = w.linked.find(&joint); found != w.linked.end()) w.Unlink(found->second);
    // Linked, if it is on, and grouped before the next step.
    w.MayLink(*joint.GetComponent<RigidBody>()->proxy_);
    w.bodiesChanged = true;
}

void PhysicsWorld::Impl::LinkJoints() {
    std::erase_if(unlinked, [&](BodyProxy* b) {
        bool waits = false;
        for (Joint* joint : b->body->Object().GetComponents<Joint>()) {
            // One switched on later is linked then.
            if (!joint->IsActiveAndEnabled() || linked.count(joint)) continue;
            BodyProxy* other = nullptr;
            if (RigidBody* connected = joint->connectedBody.Get()) {
                other = connected->proxy_;
                if (!other) {
                    waits = true;  // for its partner to be simulated
                    continue;
                }
            }
            SceneObject& o = b->body->Object();
            // The joint frame: at the anchor, its x axis along the twist axis.
            const Vector3 anchor = o.TransformPoint(joint->anchor);
            const Vector3 axis = Math::Normalized(o.TransformDirection(joint->axis));
            const Quaternion frame = Math::FromToRotation(Math::Right, axis == Math::Zero ? Math::Up : axis);
            const btTransform world_ = Pose(anchor, frame);
            const btTransform inA = b->rigid->getWorldTransform().inverse() * world_;
            std::unique_ptr<btConeTwistConstraint> constraint;
            if (other) {
                const btTransform inB = other->rigid->getWorldTransform().inverse() * world_;
                constraint = std::make_unique<btConeTwistConstraint>(*b->rigid, *other->rigid, inA, inB);
            } else {
                constraint = std::make_unique<btConeTwistConstraint>(*b->rigid, inA);
            }
            // Held at the anchor; x twists within its limit and swings within a cone of the swing limit.
            const float twist = joint->twistLimit * Math::Deg2Rad, swing = joint->swingLimit * Math::Deg2Rad;
            constraint->setLimit(swing, swing, twist);
            world.addConstraint(constraint.get(), true);
            joints.push_back({Ref<Joint>(joint), joint, b, other, std::move(constraint)});
            linked.emplace(joint, std::prev(joints.end()));
            b->links.push_back(joint);
            if (other) other->links.push_back(joint);
        }
        b->unlinked = waits;
        return !waits;
    });
}

void PhysicsWorld::Impl::GroupJoints() {
    // Everything comes back into the solve; the next step decides again which groups coast.
    for (JointLink& link : joints) link.constraint->setEnabled(true);
    for (auto& b : bodies)
        if (b->coasting) {
            b->coasting = false;
            b->rigid->forceActivationState(ACTIVE_TAG);
        }
    groups.clear();
    std::vector<std::size_t> parent(bodies.size());
    for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = i;
    auto root = [&](std::size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    std::vector<char> held(bodies.size(), 0);  // by a joint to the world, or touching something
    for (std::size_t i = 0; i < bodies.size(); ++i) held[i] = bodies[i]->collides;
    for (const JointLink& link : joints) {
        const std::size_t a = link.a->index;
        if (!link.b) {
            held[a] = 1;
            continue;
        }
        parent[root(a)] = root(link.b->index);
    }
    constexpr std::size_t None = ~std::size_t{0};
    std::vector<std::size_t> groupOf(bodies.size(), None);  // by root
    std::vector<char> groupHeld;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        std::size_t& group = groupOf[root(i)];
        if (group == None) {
            group = groups.size();
            groups.emplace_back();
            groupHeld.push_back(0);
        }
        groups[group].bodies.push_back(bodies[i].get());
        groupHeld[group] |= held[i];
    }
    for (const JointLink& link : joints) groups[groupOf[root(link.a->index)]].joints.push_back(link.constraint.get());
    std::vector<JointGroup> free;
    for (std::size_t g = 0; g < groups.size(); ++g)
        if (!groupHeld[g] && !groups[g].joints.empty()) free.push_back(std::move(groups[g]));
    groups = std::move(free);
}

void PhysicsWorld::Impl::Coast() {
    constexpr btScalar Turn = 0.05f;   // radians a second
    constexpr btScalar Drift = 0.02f;  // metres a second between a body and the group
    for (JointGroup& g : groups) {
        btVector3 momentum(0, 0, 0);
        btScalar mass = 0;
        for (const BodyProxy* b : g.bodies) {
            const btScalar m = 1 / b->rigid->getInvMass();
            momentum += b->rigid->getLinearVelocity() * m;
            mass += m;
        }
        const btVector3 mean = momentum / mass;
        const btRigidBody& first = *g.bodies.front()->rigid;
        bool asOne = true;
        for (BodyProxy* b : g.bodies) {
            asOne = asOne && !b->placed && b->rigid->getGravity() == first.getGravity() &&
                    b->rigid->getLinearDamping() == first.getLinearDamping() &&
                    b->rigid->getAngularVelocity().length2() < Turn * Turn &&
                    (b->rigid->getLinearVelocity() - mean).length2() < Drift * Drift;
            b->placed = false;
        }
        if (asOne == g.coasting) continue;
        g.coasting = asOne;
        for (btTypedConstraint* joint : g.joints) joint->setEnabled(!asOne);
        for (BodyProxy* b : g.bodies) {
            b->coasting = asOne;
            if (!asOne) {
                b->rigid->forceActivationState(ACTIVE_TAG);
                continue;
            }
            // From here each body keeps the group's motion exactly, and so its place in the group.
            b->rigid->setLinearVelocity(mean);
            b->rigid->setAngularVelocity(btVector3(0, 0, 0));
            b->rigid->forceActivationState(DISABLE_SIMULATION);
        }
    }
}

void PhysicsWorld::Impl::Glide(float seconds) {
    for (const JointGroup& g : groups) {
        if (!g.coasting) continue;
        for (BodyProxy* b : g.bodies) {
            btRigidBody& rigid = *b->rigid;
            const btVector3 velocity = (rigid.getLinearVelocity() + rigid.getGravity() * seconds) *
                                       btPow(1 - rigid.getLinearDamping(), seconds);
            btTransform pose = rigid.getWorldTransform();
            pose.getOrigin() += velocity * seconds;
            rigid.setWorldTransform(pose);
            rigid.setLinearVelocity(velocity);
        }
    }
}

void RigidBody::Refresh() {
    if (!proxy_) return;
    PhysicsWorld& world = PhysicsWorld::Current();
    world.impl_->DropJoints(proxy_);
    world.impl_->BuildBody(*proxy_);
    world.impl_->MayLink(*proxy_);
    world.impl_->bodiesChanged = true;
}

// The step.

void PhysicsWorld::Step(float seconds) {
    Impl& w = *impl_;
    if (w.world.getGravity() != ToBt(gravity))
        w.world.setGravity(ToBt(gravity));  // which it gives the bodies it takes in
    w.SyncMoved();
    if (w.bodiesChanged) w.Order();
    w.Regroup();
    if (w.bodiesChanged) {
        w.LinkJoints();
        w.GroupJoints();
        w.bodiesChanged = false;
    }
    const btVector3 pull = ToBt(gravity);
    for (auto& b : w.bodies) {
        SceneObject& o = b->body->Object();
        if (const btVector3 wanted = b->body->UseGravity() ? pull : btVector3(0, 0, 0);
            b->rigid->getGravity() != wanted)
            b->rigid->setGravity(wanted);
        if (o.PoseVersion() != b->poseVersion) {
            // Moved by its transform: the body goes where it was put.
            b->rigid->setWorldTransform(Pose(o.Position(), o.Rotation()) * b->centre);
            b->rigid->activate(true);
            b->placed = true;
        }
    }
    w.Coast();
    if (!w.bodies.empty()) {
        {
            const Workers::KeepAwake awake(Workers::Shared());
            w.world.stepSimulation(seconds, 0, seconds);
        }
        w.Glide(seconds);
        // The poses are worked out on the workers for a heap of bodies, and written on this thread, in order.
        auto& poses = w.poses;
        poses.resize(w.bodies.size());
        BulletWorld::Parts(w.bodies.size(), [&](std::size_t i) {
            BodyProxy& b = *w.bodies[i];
            // A body at rest stays where its last step left it.
            const bool resting = !b.rigid->isActive() && !b.coasting;
            poses[i].moved = !(resting && b.resting);
            b.resting = resting;
            if (!poses[i].moved) return;
            // The object sits at the centre's offset from the body, turned as it is (the centre has no turn).
            const btTransform& at = b.rigid->getWorldTransform();
            poses[i].position = FromBt(at.getOrigin() - at.getBasis() * b.centre.getOrigin());
            poses[i].rotation = FromBt(at.getRotation());
        });
        for (std::size_t i = 0; i < poses.size(); ++i)
            if (poses[i].moved)
                w.bodies[i]->body->Object().SetPositionAndRotation(poses[i].position, poses[i].rotation);
        for (auto& b : w.bodies) b->poseVersion = b->body->Object().PoseVersion();
        w.SyncMoved();
    }

    // Trigger pairs: every collider overlapping an enabled trigger, the layer matrix applied.
    std::map<Impl::PairKey, Impl::Pair> now;
    std::vector<Collider*> found;
    for (auto& [serial, p] : w.triggers) {
        Collider& trigger = *p->collider;
        if (!p->inWorld) continue;
        QueryFilter filter{AllLayers, true, &trigger, &trigger.Object(), this, trigger.Object().Layer()};
        found.clear();
        w.Overlapping(*static_cast<const btConvexShape*>(p->shape.get()), p->object.getWorldTransform(), filter, found);
        for (Collider* other : found) {
            Impl::PairKey key{std::min(serial, other->Serial()), std::max(serial, other->Serial())};
            if (now.count(key)) continue;
            Collider* a = serial < other->Serial() ? &trigger : other;
            Collider* b = a == &trigger ? other : &trigger;
            now[key] = {Ref<Collider>(a), Ref<Collider>(b)};
        }
    }
    auto notify = [](Collider* to, Collider* other, void (TriggerReceiver::*notice)(Collider&), const char* name) {
        if (!to || !other || !to->IsAlive() || !other->IsAlive()) return;
        for (auto& component : to->Object().Components()) {
            auto* receiver = dynamic_cast<TriggerReceiver*>(component.get());
            if (!receiver || !component->IsActiveAndEnabled()) continue;
            try {
                (receiver->*notice)(*other);
            } catch (const std::exception& e) {
                Log::Error("Exception in {} of {}: {}", name, to->Object().Name(), e.what());
            }
        }
    };
    auto previous = std::move(w.triggerPairs);
    w.triggerPairs = now;
    for (auto& [key, pair] : previous)
        if (!now.count(key)) {
            notify(pair.a.Get(), pair.b.Get(), &TriggerReceiver::OnTriggerExit, "OnTriggerExit");
            notify(pair.b.Get(), pair.a.Get(), &TriggerReceiver::OnTriggerExit, "OnTriggerExit");
        }
    for (auto& [key, pair] : now) {
        const bool stays = previous.count(key) > 0;
        auto notice = stays ? &TriggerReceiver::OnTriggerStay : &TriggerReceiver::OnTriggerEnter;
        const char* name = stays ? "OnTriggerStay" : "OnTriggerEnter";
        notify(pair.a.Get(), pair.b.Get(), notice, name);
        notify(pair.b.Get(), pair.a.Get(), notice, name);
    }
}

// The character controller: sweeps of its capsule that slide along what they meet.

std::uint8_t PhysicsWorld::MoveController(CharacterController& controller, Vector3 motion, bool& grounded) {
    Impl& w = *impl_;
    SceneObject& o = controller.Object();
    const Collider::Dimensions d = controller.WorldDimensions();
    const float radius = std::max(d.radius, 1e-3f);
    btCapsuleShape capsule(radius, std::max(d.height - 2 * radius, 0.0f));
    QueryFilter filter{AllLayers, false, &controller, &o, this, o.Layer()};
    const Searching searching(w.broadphase, w.ReadyFor(filter));
    Vector3 center = controller.WorldCenter();
    const Vector3 start = center;

    // Out of anything it was put into.
    if (ColliderProxy* self = controller.proxy_; self && self->inWorld) {
        std::vector<const btCollisionObject*> inside;  // what it was in when it came
        for (int pass = 0; pass < 4; ++pass) {
            struct Push : btCollisionWorld::ContactResultCallback {
                const QueryFilter& filter;
                const btCollisionObject* self;
                std::vector<const btCollisionObject*>& inside;
                bool noting;  ///< the first pass notes what it was put into
                btVector3 push{0, 0, 0};
                Push(const QueryFilter& f, const btCollisionObject* s, std::vector<const btCollisionObject*>& in,
                     bool first)
                    : filter(f), self(s), inside(in), noting(first) {}
                bool needsCollision(btBroadphaseProxy* proxy) const override {
                    return Passes(filter, static_cast<btCollisionObject*>(proxy->m_clientObject));
                }
                btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                         const btCollisionObjectWrapper* b, int, int) override {
                    const float depth = cp.getDistance();
                    if (depth >= -1e-3f) return 0;
                    const bool mine = a->getCollisionObject() == self;
                    const btCollisionObject* other = mine ? b->getCollisionObject() : a->getCollisionObject();
                    if (noting && std::find(inside.begin(), inside.end(), other) == inside.end())
                        inside.push_back(other);
                    const btVector3 n = mine ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
                    const btVector3 step = n * -depth;
                    for (int i = 0; i < 3; ++i)
                        if (std::abs(step[i]) > std::abs(push[i])) push[i] = step[i];
                    return 0;
                }
            } push(filter, &self->object, inside, pass == 0);
            self->object.setWorldTransform(Pose(center, Math::Identity));
            w.world.contactTest(&self->object, push);
            if (push.push.length2() < 1e-8f) break;
            center += FromBt(push.push);
        }
        // Never out through a wall: two characters squeezed into a corner can push each other far enough to
        // cross it. The way out is swept against all but the characters and what it was pushed out of, and
        // stops at what it meets.
        if (Math::Distance(center, start) > 1e-6f) {
            struct WayOut : SweepCallback {
                const std::vector<const btCollisionObject*>& inside;
                WayOut(const QueryFilter& f, const btVector3& from, const btVector3& to,
                       const std::vector<const btCollisionObject*>& in)
                    : SweepCallback(f, from, to), inside(in) {}
                bool needsCollision(btBroadphaseProxy* proxy) const override {
                    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                    return std::find(inside.begin(), inside.end(), o) == inside.end() &&
                           SweepCallback::needsCollision(proxy);
                }
            };
            QueryFilter world = filter;
            world.ignoreCharacters = true;
            // Only a wall in between counts, met on the way back from where the pushes ended: one beside the
            // way, that a push went into and out of again, changes nothing.
            auto first = [&](Vector3 a, Vector3 b) {
                WayOut callback(world, ToBt(a), ToBt(b), inside);
                w.Sweep(capsule, ToBt(a), ToBt(b), callback);
                return callback.hasHit() ? std::optional<float>(callback.m_closestHitFraction) : std::nullopt;
            };
            if (first(center, start)) {
                const float length = Math::Distance(center, start);
                const float reach = std::max(0.0f, first(start, center).value_or(1) * length - Skin);
                center = start + (center - start) / length * reach;
            }
        }
    }

    // One sweep: how far the capsule goes along delta before it comes within the skin of something.
    auto sweep = [&](Vector3 delta, Vector3& normal) -> float {
        const float length = Math::Length(delta);
        if (length < 1e-6f) return 0;
        const btVector3 from = ToBt(center), to = ToBt(center + delta);
        SweepCallback callback(filter, from, to);
        w.Sweep(capsule, from, to, callback);
        if (!callback.hasHit()) return length;
        normal = Math::Normalized(FromBt(callback.m_hitNormalWorld));
        // Stop short by the skin along the surface's normal, not along the motion; a glancing approach
        // backs off a few skins at most.
        const float along = -Math::Dot(Math::Normalized(delta), normal);
        const float back = along > 0.25f ? Skin / along : 4 * Skin;
        return std::max(0.0f, callback.m_closestHitFraction * length - back);
    };

    const float walkable = std::cos(controller.SlopeLimit() * Math::Deg2Rad);
    const Vector3 horizontal{motion.x, 0, motion.z};
    const bool movesAcross = Math::Length(horizontal) > 1e-6f;
    const Vector3 from = center;

    // One try: up by the step and any upward motion, across sliding along walls, then down again by the
    // climb and any downward motion. It fails when it ends hanging on an edge rather than standing.
    auto attempt = [&](float stepUp, std::uint8_t& result, bool& onGround) {
        center = from;
        result = CharacterController::None;
        const float up = stepUp + std::max(motion.y, 0.0f);
        float climbed = 0;
        if (up > 0) {
            Vector3 n;
            const float moved = sweep({0, up, 0}, n);
            if (moved < up - 1e-6f) result |= CharacterController::Above;
            center.y += moved;
            climbed = std::min(moved, stepUp);
        }

        Vector3 remaining = horizontal;
        const Vector3 wanted = Math::Normalized(horizontal);
        for (int pass = 0; pass < 4 && Math::Length(remaining) > 1e-6f; ++pass) {
            Vector3 n{0, 0, 0};
            const float length = Math::Length(remaining);
            const float moved = sweep(remaining, n);
            const Vector3 direction = remaining / length;
            center += direction * moved;
            if (moved >= length - 1e-6f) break;
            result |= CharacterController::Sides;
            // Everything met across counts as a wall: slopes and steps are climbed by the step up and down.
            const Vector3 plane = Math::Normalized(Vector3(n.x, 0, n.z));
            if (plane == Math::Zero) break;
            remaining = direction * (length - moved);
            remaining -= plane * Math::Dot(remaining, plane);
            if (Math::Dot(remaining, wanted) <= 0) break;
        }

        const float down = climbed + std::max(-motion.y, 0.0f);
        const float probe = down > 0 ? down : 2 * Skin;
        onGround = false;
        Vector3 n{0, 0, 0};
        const float moved = sweep({0, -probe, 0}, n);
        bool hanging = false;
        if (moved < probe - 1e-6f) {
            if (n.y >= walkable) {
                onGround = true;
                result |= CharacterController::Below;
            } else {
                result |= CharacterController::Sides;
                hanging = climbed > 0;
            }
        }
        if (down > 0) center.y -= moved;
        return !hanging;
    };

    std::uint8_t flags = CharacterController::None;
    const float stepUp = movesAcross ? controller.StepOffset() : 0.0f;
    if (!attempt(stepUp, flags, grounded)) attempt(0, flags, grounded);

    o.SetPosition(o.Position() + (center - start));
    if (controller.proxy_) w.Sync(*controller.proxy_);
    return flags;
}
