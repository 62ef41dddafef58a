#pragma once

// The Bullet world that the physics world steps: its broadphase in several trees, and its narrow phase and island
// solve shared out to the engine's workers. Used by the physics world alone.

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <LinearMath/btPoolAllocator.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <bit>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Workers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

namespace BulletWorld {

/// Calls `each(i)` for every i below `count`, shared out to the workers when there are enough; waking them
/// costs more than a few hundred bodies take.
template <class F>
void Parts(std::size_t count, F&& each) {
    const std::size_t PerPart = count < 512 ? count : 128;
    Workers::Shared().Run(count ? (count + PerPart - 1) / PerPart : 0, [&](std::size_t part, std::size_t) {
        for (std::size_t i = part * PerPart; i < std::min(count, (part + 1) * PerPart); ++i) each(i);
    });
}

/// A tree of boxes whose moves look for no pairs among its own: what it holds pairs with none of it (the
/// query tree), or is searched for by the others' moves and searches them itself (an apart tree).
struct QuietTree : btDbvtBroadphase {
    explicit QuietTree(btOverlappingPairCache* pairs = nullptr) : btDbvtBroadphase(pairs) { m_deferedcollide = true; }
    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        // Its own upkeep (the tree's rebalancing, the move of still boxes to the fixed set, dropping the pairs
        // whose boxes have parted), without the search between its boxes that a deferred tree would make here.
        m_deferedcollide = false;
        btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
        m_deferedcollide = true;
    }
};

/// The list of pairs, which also knows each box's partners: taking a box out of the world (a body rebuilt, a
/// collider switched off, a fallen enemy's limbs going) looks at its own pairs instead of walking the whole list
/// twice, as the plain list does. Every pair comes and goes through `addOverlappingPair` and
/// `removeOverlappingPair`, the list's own searches included, so the partners stay in step with it.
class PairCache : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
        const int before = getNumOverlappingPairs();
        btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
        if (getNumOverlappingPairs() != before) {
            partners_[a].push_back(b);
            partners_[b].push_back(a);
        }
        return pair;
    }
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) override {
        const int before = getNumOverlappingPairs();
        void* user = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
        if (getNumOverlappingPairs() != before) {
            Forget(a, b);
            Forget(b, a);
        }
        return user;
    }
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        const auto found = partners_.find(proxy);
        if (found == partners_.end()) return;
        for (btBroadphaseProxy* other : found->second)
            if (btBroadphasePair* pair = findPair(proxy, other)) cleanOverlappingPair(*pair, dispatcher);
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        const auto found = partners_.find(proxy);
        if (found == partners_.end()) return;
        const std::vector<btBroadphaseProxy*> others = found->second;  // each removal changes the list
        for (btBroadphaseProxy* other : others) removeOverlappingPair(proxy, other, dispatcher);
    }

private:
    void Forget(btBroadphaseProxy* from, btBroadphaseProxy* other) {
        const auto found = partners_.find(from);
        std::vector<btBroadphaseProxy*>& list = found->second;
        *std::find(list.begin(), list.end(), other) = list.back();
        list.pop_back();
        if (list.empty()) partners_.erase(found);  // a box made later at the same address starts afresh
    }

    std::unordered_map<const btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> partners_;
};

/// The group bits of a simulated body whose layer does not meet itself: it stands apart, in a tree of its
/// layer's own (see `Broadphase`).
constexpr int ApartOn(int layer) { return (layer + 1) << 16; }
constexpr int ApartLayer(int group) { return (group >> 16) - 1; }

/// The world's broadphase, in several trees. What can be in a pair (a simulated body that collides, a solid
/// collider that bodies meet) is in the pairing tree, searched for new pairs wherever it moves; what cannot (a
/// trigger, a body's own collider, a body that touches nothing: all that meets no mask) is in the query tree,
/// which no pair search walks through. A body on a layer that does not meet itself (a fallen ragdoll's limb,
/// as the fallen lie through each other) is in the apart tree of its layer: moving, it searches the pairing
/// tree and the apart trees of the layers it meets, but not through the limbs around it; those trees are
/// searched by the moves of what meets their layer. All the pairing trees share one list of pairs.
///
/// Queries look in the pairing tree, in the query tree too when they may find something there, and never in
/// the apart trees, which hold only bodies (a query finds colliders).
class Broadphase : public btBroadphaseInterface {
public:
    /// The layers of the proxies' objects and the matrix that says which meet.
    explicit Broadphase(const PhysicsWorld& layers) : layers_(layers) {}

    btBroadphaseProxy* createProxy(const btVector3& lo, const btVector3& hi, int shapeType, void* user, int group,
                                   int mask, btDispatcher* dispatcher) override {
        btDbvtBroadphase& tree = TreeOf(group, mask);
        tree.m_gid = ids_;  // pairs are known by their proxies' ids, which must differ across the trees
        auto* proxy = static_cast<btDbvtProxy*>(tree.createProxy(lo, hi, shapeType, user, group, mask, dispatcher));
        ids_ = tree.m_gid;
        if (mask) SearchOthers(*proxy, tree);
        return proxy;
    }
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        TreeOf(*proxy).destroyProxy(proxy, dispatcher);
    }
    void setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi,
                 btDispatcher* dispatcher) override {
        btDbvtBroadphase& tree = TreeOf(*proxy);
        auto& p = *static_cast<btDbvtProxy*>(proxy);
        const btDbvtNode* leaf = p.leaf;
        const btDbvtVolume was = leaf->volume;
        tree.setAabb(proxy, lo, hi, dispatcher);
        // Its tree's box changes only when it leaves the margin it was given; then it may meet new things.
        if (&tree != &queried_ && (p.leaf != leaf || NotEqual(p.leaf->volume, was))) SearchOthers(p, tree);
    }
    void getAabb(btBroadphaseProxy* proxy, btVector3& lo, btVector3& hi) const override {
        const_cast<Broadphase*>(this)->TreeOf(*proxy).getAabb(proxy, lo, hi);
    }
    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback, const btVector3& lo,
                 const btVector3& hi) override {
        ForEachSearched([&](btDbvtBroadphase& tree) { tree.rayTest(from, to, callback, lo, hi); });
    }
    void aabbTest(const btVector3& lo, const btVector3& hi, btBroadphaseAabbCallback& callback) override {
        ForEachSearched([&](btDbvtBroadphase& tree) { tree.aabbTest(lo, hi, callback); });
    }
    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        ForEachTree([&](btDbvtBroadphase& tree) { tree.calculateOverlappingPairs(dispatcher); });
    }
    btOverlappingPairCache* getOverlappingPairCache() override { return pairing_.getOverlappingPairCache(); }
    const btOverlappingPairCache* getOverlappingPairCache() const override {
        return pairing_.getOverlappingPairCache();
    }
    void getBroadphaseAabb(btVector3& lo, btVector3& hi) const override {
        pairing_.getBroadphaseAabb(lo, hi);
        const_cast<Broadphase*>(this)->ForEachTree([&](btDbvtBroadphase& tree) {
            btVector3 treeLo, treeHi;
            tree.getBroadphaseAabb(treeLo, treeHi);
            lo.setMin(treeLo);
            hi.setMax(treeHi);
        });
    }
    void resetPool(btDispatcher* dispatcher) override {
        ForEachTree([&](btDbvtBroadphase& tree) { tree.resetPool(dispatcher); });
    }
    void printStats() override {}

    /// Set for the length of a query (see `Searching`), with whether it looks in the query tree too.
    /// Outside queries (Bullet's own sweeps), searches look in every tree but the query tree.
    bool querying = false;
    bool searchQuiet = false;

    /// A moving box is kept this many half sizes longer the way it goes, so that it is placed anew in its tree
    /// only every few steps.
    void setVelocityPrediction(btScalar prediction) {
        prediction_ = prediction;
        ForEachTree([&](btDbvtBroadphase& tree) { tree.setVelocityPrediction(prediction); });
    }

private:
    /// Takes each pair of a moved box and the boxes of another tree that it overlaps.
    struct Finder : btDbvt::ICollide {
        btDbvtBroadphase& own;
        void Process(const btDbvtNode* theirs, const btDbvtNode* mine) override {
            own.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(theirs->data),
                                                static_cast<btDbvtProxy*>(mine->data));
            ++own.m_newpairs;
        }
        explicit Finder(btDbvtBroadphase& tree) : own(tree) {}
    };

    int LayerOf(const btBroadphaseProxy& proxy) const {
        const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
        return static_cast<const SceneObject*>(object->getUserPointer())->Layer();
    }

    /// Searches the trees other than its own in which a proxy may have pairs: for one that stands apart, the
    /// pairing tree; for any, the apart trees of the layers its layer meets.
    void SearchOthers(btDbvtProxy& proxy, btDbvtBroadphase& own) {
        if (&own == &pairing_ && !apartLayers_) return;
        Finder finder(own);
        auto search = [&](btDbvtBroadphase& tree) {
            for (btDbvt& set : tree.m_sets) set.collideTTpersistentStack(set.m_root, proxy.leaf, finder);
        };
        if (&own != &pairing_) search(pairing_);
        const int layer = LayerOf(proxy);
        for (LayerMask rest = apartLayers_; rest; rest &= rest - 1) {
            const int l = std::countr_zero(rest);
            QuietTree& tree = *apart_[static_cast<std::size_t>(l)];
            if (&tree != &own && layers_.LayersMeet(layer, l)) search(tree);
        }
    }

    btDbvtBroadphase& TreeOf(int group, int mask) {
        if (!mask) return queried_;
        const int layer = ApartLayer(group);
        if (layer < 0 || layer >= LayerCount) return pairing_;
        auto& tree = apart_[static_cast<std::size_t>(layer)];
        if (!tree) {
            tree = std::make_unique<QuietTree>(pairing_.getOverlappingPairCache());
            tree->setVelocityPrediction(prediction_);
            apartLayers_ |= Layers::Bit(layer);
        }
        return *tree;
    }
    // A proxy's group and mask stay as they were made: the world makes a new proxy to change them.
    btDbvtBroadphase& TreeOf(const btBroadphaseProxy& proxy) {
        return TreeOf(proxy.m_collisionFilterGroup, proxy.m_collisionFilterMask);
    }

    template <class F>
    void ForEachTree(F&& each) {
        each(pairing_);
        for (auto& tree : apart_)
            if (tree) each(*tree);
        each(queried_);
    }
    template <class F>
    void ForEachSearched(F&& each) {
        each(pairing_);
        if (!querying)
            for (auto& tree : apart_)
                if (tree) each(*tree);
        if (searchQuiet) each(queried_);
    }

    const PhysicsWorld& layers_;
    PairCache pairs_;
    btDbvtBroadphase pairing_{&pairs_};
    std::array<std::unique_ptr<QuietTree>, LayerCount> apart_;
    LayerMask apartLayers_ = 0;  ///< the layers that have an apart tree
    QuietTree queried_;
    int ids_ = 0;
    btScalar prediction_ = 0;
};

/// The narrow phase, its pairs worked on side by side. A pair's contact algorithm works on its own manifolds
/// and reads only the two objects' shapes and poses; what the pairs share is the dispatcher's pools and its
/// list of manifolds, whose order the solver follows. The pools are taken in turn; a manifold made or released
/// while the pairs run is noted with its pair's place, and the list is brought up to date once all are done,
/// in the pairs' order, just as one pair after another leaves it. So the step comes out the same on any
/// number of threads. (Bullet also counts manifolds and convex tests in globals, which nothing reads.)
class Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    void dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override {
        btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
        const auto count = static_cast<std::size_t>(pairs.size());
        if (count < SharedPairs) {
            btCollisionDispatcher::dispatchAllCollisionPairs(cache, info, dispatcher);
            return;
        }
        changes_.resize(Workers::Shared().Threads());
        sharing_ = true;
        Workers::Shared().Run((count + PerPart - 1) / PerPart, [&](std::size_t part, std::size_t thread) {
            Changes log{&changes_[thread]};
            const Noting noting(log);
            for (std::size_t i = part * PerPart; i < std::min(count, (part + 1) * PerPart); ++i) {
                log.pair = i;
                getNearCallback()(pairs[static_cast<int>(i)], *this, info);
            }
        });
        sharing_ = false;
        Settle();
    }

    btPersistentManifold* getNewManifold(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!changing_) return btCollisionDispatcher::getNewManifold(a, b);
        const btScalar breaking =
            (m_dispatcherFlags & CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD)
                ? btMin(a->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                        b->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold))
                : gContactBreakingThreshold;
        const btScalar processing = btMin(a->getContactProcessingThreshold(), b->getContactProcessingThreshold());
        void* memory;
        {
            const std::lock_guard lock(pools_);
            memory = m_persistentManifoldPoolAllocator->allocate(sizeof(btPersistentManifold));
        }
        if (!memory) memory = btAlignedAlloc(sizeof(btPersistentManifold), 16);
        auto* manifold = new (memory) btPersistentManifold(a, b, 0, breaking, processing);
        changing_->Note(manifold, true);
        return manifold;
    }
    void releaseManifold(btPersistentManifold* manifold) override {
        if (!changing_) return btCollisionDispatcher::releaseManifold(manifold);
        clearManifold(manifold);
        changing_->Note(manifold, false);
    }
    void* allocateCollisionAlgorithm(int size) override {
        if (!sharing_) return btCollisionDispatcher::allocateCollisionAlgorithm(size);
        const std::lock_guard lock(pools_);
        return btCollisionDispatcher::allocateCollisionAlgorithm(size);
    }
    void freeCollisionAlgorithm(void* algorithm) override {
        if (!sharing_) return btCollisionDispatcher::freeCollisionAlgorithm(algorithm);
        const std::lock_guard lock(pools_);
        btCollisionDispatcher::freeCollisionAlgorithm(algorithm);
    }

private:
    /// Fewer pairs than this are worked on by the calling thread alone, a part's worth at a time otherwise.
    static constexpr std::size_t SharedPairs = 128, PerPart = 32;

    struct Change {
        std::size_t pair, order;
        btPersistentManifold* manifold;
        bool made;
        bool operator<(const Change& o) const { return pair != o.pair ? pair < o.pair : order < o.order; }
    };
    /// What one thread's pairs change, in the order they change it.
    struct Changes {
        std::vector<Change>* list;
        std::size_t pair = 0;
        void Note(btPersistentManifold* m, bool made) { list->push_back({pair, list->size(), m, made}); }
    };

    /// Brings the list of manifolds up to date with what the pairs made and released, in the pairs' order.
    void Settle() {
        settling_.clear();
        for (auto& list : changes_) {
            settling_.insert(settling_.end(), list.begin(), list.end());
            list.clear();
        }
        std::sort(settling_.begin(), settling_.end());
        for (const Change& c : settling_) {
            if (c.made) {
                c.manifold->m_index1a = m_manifoldsPtr.size();
                m_manifoldsPtr.push_back(c.manifold);
                continue;
            }
            const int at = c.manifold->m_index1a;
            m_manifoldsPtr.swap(at, m_manifoldsPtr.size() - 1);
            m_manifoldsPtr[at]->m_index1a = at;
            m_manifoldsPtr.pop_back();
            c.manifold->~btPersistentManifold();
            if (m_persistentManifoldPoolAllocator->validPtr(c.manifold))
                m_persistentManifoldPoolAllocator->freeMemory(c.manifold);
            else
                btAlignedFree(c.manifold);
        }
    }

    static inline thread_local Changes* changing_ =
        nullptr;  ///< the log of the pair this thread works on, while they are shared
    /// Points this thread's `changing_` at a log for as long as it lives, however the part ends.
    struct Noting {
        explicit Noting(Changes& log) { changing_ = &log; }
        ~Noting() { changing_ = nullptr; }
        Noting(const Noting&) = delete;
        Noting& operator=(const Noting&) = delete;
    };
    bool sharing_ = false;
    std::mutex pools_;
    std::vector<std::vector<Change>> changes_;  ///< a list for each thread
    std::vector<Change> settling_;
};

/// A solver for each thread that takes part in a step, made before the world that uses the first.
struct Solvers {
    std::vector<std::unique_ptr<btSequentialImpulseConstraintSolver>> solvers;
    Solvers() {
        for (std::size_t t = 0; t < Workers::Shared().Threads(); ++t)
            solvers.push_back(std::make_unique<btSequentialImpulseConstraintSolver>());
    }
};

int IslandOf(const btTypedConstraint* joint) {
    const int a = joint->getRigidBodyA().getIslandTag();
    return a >= 0 ? a : joint->getRigidBodyB().getIslandTag();
}

/// The dynamics world that solves its islands side by side. An island (the awake bodies that touch or are
/// joined, with their contacts and joints) shares no body with another, so each is solved alone, by the
/// solver of the thread that takes it, and the step comes out exactly as it does one island after another.
/// (A solver keeps its working state in itself; all that solvers share is a count of recovered penetrations
/// that nothing reads.)
class IslandWorld : private Solvers, public btDiscreteDynamicsWorld {
public:
    IslandWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solvers.front().get(), configuration) {}

protected:
    /// Each body's damping and its pose before the solve, which depend on the body alone.
    void predictUnconstraintMotion(btScalar seconds) override {
        EachBody([seconds](btRigidBody& body) {
            if (body.isStaticOrKinematicObject()) return;
            body.applyDamping(seconds);
            body.predictIntegratedTransform(seconds, body.getInterpolationWorldTransform());
        });
    }

    // No body is swept along its move: the world sets no body a motion threshold (its bodies are compounds,
    // which Bullet would not sweep anyway). Each body then moves on its own, so the moves are shared out.
    void createPredictiveContacts(btScalar) override {
        releasePredictiveContacts();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1);
    }
    void integrateTransforms(btScalar seconds) override {
        EachBody([seconds](btRigidBody& body) {
            body.setHitFraction(1);
            if (!body.isActive() || body.isStaticOrKinematicObject()) return;
            btTransform moved;
            body.predictIntegratedTransform(seconds, moved);
            body.proceedToTransform(moved);
        });
    }

    /// The boxes of the awake objects, worked out side by side and then handed to the broadphase in order.
    void updateAabbs() override {
        boxes_.clear();
        for (int i = 0; i < m_collisionObjects.size(); ++i)
            if (m_forceUpdateAllAabbs || m_collisionObjects[i]->isActive())
                boxes_.push_back({m_collisionObjects[i], {}, {}});
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        const bool continuous = getDispatchInfo().m_useContinuous;
        Parts(boxes_.size(), [&](std::size_t i) {
            Box& b = boxes_[i];
            const btCollisionShape& shape = *b.object->getCollisionShape();
            shape.getAabb(b.object->getWorldTransform(), b.lo, b.hi);
            // A body's box spans its last pose too, for the contacts it may make on the way.
            if (continuous && b.object->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
                !b.object->isStaticOrKinematicObject()) {
                btVector3 lo, hi;
                shape.getAabb(b.object->getInterpolationWorldTransform(), lo, hi);
                b.lo.setMin(lo);
                b.hi.setMax(hi);
            }
            b.lo -= threshold;
            b.hi += threshold;
        });
        for (const Box& b : boxes_) {
            // A box grown past all reason belongs to a body flung away: it leaves the simulation.
            if (b.object->isStaticObject() || (b.hi - b.lo).length2() < btScalar(1e12))
                getBroadphase()->setAabb(b.object->getBroadphaseHandle(), b.lo, b.hi, m_dispatcher1);
            else
                b.object->setActivationState(DISABLE_SIMULATION);
        }
    }

    void solveConstraints(btContactSolverInfo& info) override {
        m_sortedConstraints.resize(m_constraints.size());
        for (int i = 0; i < m_constraints.size(); ++i) m_sortedConstraints[i] = m_constraints[i];
        m_sortedConstraints.quickSort(
            [](const btTypedConstraint* a, const btTypedConstraint* b) { return IslandOf(a) < IslandOf(b); });
        Collect collect(*this);
        m_islandManager->buildAndProcessIslands(getDispatcher(), getCollisionWorld(), &collect);

        auto solve = [&](Island& island, std::size_t thread) {
            solvers[thread]->solveGroup(&island.bodies[0], island.bodies.size(),
                                        island.manifolds.size() ? &island.manifolds[0] : nullptr,
                                        island.manifolds.size(), island.joints.size() ? &island.joints[0] : nullptr,
                                        island.joints.size(), info, m_debugDrawer, getDispatcher());
        };
        if (collect.work < SharedWork) {
            for (std::size_t i = 0; i < used_; ++i) solve(islands_[i], 0);
            return;
        }
        // Runs of islands of about even work, two a thread, so that one long island leaves no thread idle.
        const int share = collect.work / static_cast<int>(2 * solvers.size()) + 1;
        runs_.assign(1, 0);
        int work = 0;
        for (std::size_t i = 0; i < used_; ++i) {
            work += islands_[i].Work();
            if (work >= share && i + 1 < used_) {
                runs_.push_back(i + 1);
                work = 0;
            }
        }
        runs_.push_back(used_);
        Workers::Shared().Run(runs_.size() - 1, [&](std::size_t run, std::size_t thread) {
            for (std::size_t i = runs_[run]; i < runs_[run + 1]; ++i) solve(islands_[i], thread);
        });
    }

private:
    template <class F>
    void EachBody(F&& each) {
        Parts(static_cast<std::size_t>(m_nonStaticRigidBodies.size()),
              [&](std::size_t i) { each(*m_nonStaticRigidBodies[static_cast<int>(i)]); });
    }

    struct Box {
        btCollisionObject* object;
        btVector3 lo, hi;
    };
    std::vector<Box> boxes_;
    std::vector<std::pair<int, int>> byIsland_;

    struct Island {
        btAlignedObjectArray<btCollisionObject*> bodies;
        btAlignedObjectArray<btPersistentManifold*> manifolds;
        btAlignedObjectArray<btTypedConstraint*> joints;
        int Work() const { return bodies.size() + 2 * manifolds.size() + 4 * joints.size(); }
    };
    /// Less work than this (weighed as `Island::Work`) is solved on the calling thread alone.
    static constexpr int SharedWork = 200;

    /// Keeps each awake island with its joints, in island order, in storage kept from step to step.
    struct Collect : btSimulationIslandManager::IslandCallback {
        IslandWorld& world;
        int joint = 0;  // the next of the sorted joints
        int work = 0;
        explicit Collect(IslandWorld& w) : world(w) { world.used_ = 0; }
        void processIsland(btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds,
                           int manifoldCount, int island) override {
            if (world.used_ == world.islands_.size()) world.islands_.emplace_back();
            Island& kept = world.islands_[world.used_++];
            kept.bodies.resize(0);
            kept.manifolds.resize(0);
            kept.joints.resize(0);
            for (int i = 0; i < bodyCount; ++i) kept.bodies.push_back(bodies[i]);
            for (int i = 0; i < manifoldCount; ++i) kept.manifolds.push_back(manifolds[i]);
            const auto& sorted = world.m_sortedConstraints;
            while (joint < sorted.size() && IslandOf(sorted[joint]) < island) ++joint;
            for (; joint < sorted.size() && IslandOf(sorted[joint]) == island; ++joint)
                kept.joints.push_back(sorted[joint]);
            work += kept.Work();
        }
    };

    std::deque<Island> islands_;
    std::size_t used_ = 0;           ///< islands of this step
    std::vector<std::size_t> runs_;  ///< where each run of islands starts, and the end
};

}  // namespace BulletWorld
