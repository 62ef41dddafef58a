#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/base/Background.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Application.h"
#include "engine/scene/SceneObject.h"

namespace {

constexpr int FirstCapacity = 256;  ///< agents a crowd holds before it is built anew with twice the room
constexpr float MaxAgentRadius = 3;
constexpr int AvoidanceType = 3;  ///< the set of avoidance parameters every agent uses
constexpr unsigned short WalkFlag = 1;
const float SearchExtents[3] = {2, 4, 2};

struct MeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

void Copy(float* out, Vector3 v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vector3 Read(const float* v) { return {v[0], v[1], v[2]}; }

/// Triangles of the world's solid shapes, each wound so that the walkable test sees its outward side.
struct Soup {
    std::vector<float> vertices;
    std::vector<int> triangles;

    void Add(Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
        if (Math::Dot(Math::Cross(b - a, c - a), outward) < 0) std::swap(b, c);
        const int base = static_cast<int>(vertices.size() / 3);
        for (Vector3 v : {a, b, c}) vertices.insert(vertices.end(), {v.x, v.y, v.z});
        triangles.insert(triangles.end(), {base, base + 1, base + 2});
    }

    /// An oriented box, as twelve triangles.
    void Box(Vector3 center, Quaternion rotation, Vector3 half) {
        const Vector3 axes[3] = {rotation * Vector3(half.x, 0, 0), rotation * Vector3(0, half.y, 0),
                                 rotation * Vector3(0, 0, half.z)};
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-1.0f, 1.0f}) {
                const Vector3 n = axes[axis] * side;
                const Vector3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
                const Vector3 c = center + n;
                Add(c - u - v, c + u - v, c + u + v, n);
                Add(c - u - v, c + u + v, c - u + v, n);
            }
    }
};

}  // namespace

/// One device's navigation mesh, its queries and the crowd of its agents.
class NavigationWorld : public Tracked {
public:
    NavigationWorld() {
        filter.setIncludeFlags(0xffff);
        filter.setExcludeFlags(0);
        Application::Current().Phase(FramePhase::Crowds).Add(this, [this] { Step(Time::DeltaTime()); });
        Application::Current().Phase(FramePhase::Rigs).Add(this, [this] {
            if (walkers_) Settle();
        });
    }
    ~NavigationWorld() override {
        for (auto& a : agents)
            if (NavigationAgent* agent = a.Get()) agent->slot_ = -1;
    }

    static NavigationWorld& Current() { return Device::Current().Extension<NavigationWorld>(); }

    bool Bake(const NavigationSurface& surface);
    bool Nearest(Vector3 point, const float* extents, dtPolyRef& ref, Vector3& onMesh) const {
        if (!query) return false;
        const Vector3 box = Read(extents);
        // The enemies that chase one player all ask for its place, each frame: the answer is kept.
        for (const Answer& a : answers_)
            if (a.asked && a.point == point && a.extents == box) {
                ref = a.ref;
                onMesh = a.onMesh;
                return ref != 0;
            }
        float p[3], nearest[3];
        Copy(p, point);
        ref = 0;
        if (dtStatusFailed(query->findNearestPoly(p, extents, &filter, &ref, nearest))) ref = 0;
        if (ref) onMesh = Read(nearest);
        answers_[nextAnswer_] = {true, point, box, ref, ref ? onMesh : Vector3{}};
        nextAnswer_ = (nextAnswer_ + 1) % answers_.size();
        return ref != 0;
    }
    /// The ground under a point of the mesh. The mesh lies on the voxels of what it was baked from, so up to
    /// about a cell height above the ground itself; an agent stands on the ground.
    Vector3 Ground(Vector3 onMesh) const {
        RayHit hit;
        if (PhysicsWorld::Current().Raycast(onMesh + Vector3{0, cellHeight, 0}, {0, -1, 0}, hit, 3 * cellHeight,
                                            groundLayers, TriggerQuery::Ignore))
            onMesh.y = hit.point.y;
        return onMesh;
    }

    void Add(NavigationAgent& agent);
    void Remove(NavigationAgent& agent);
    /// An empty crowd on the mesh with room for `capacity` agents, or none.
    std::unique_ptr<dtCrowd, MeshDeleter> NewCrowd(int capacity) const;
    /// Moves the agents of a full crowd into one with twice the room, where they stand and as fast as they go,
    /// each on its way to its destination again; false, the crowd left as it was, when none could be made.
    bool Grow();
    dtCrowdAgent* Of(const NavigationAgent& agent) {
        dtCrowd* c = Crowd();
        if (!c || agent.slot_ < 0) return nullptr;
        dtCrowdAgent* a = c->getEditableAgent(agent.slot_);
        return a && a->active ? a : nullptr;
    }
    dtCrowdAgentParams Parameters(const NavigationAgent& agent) const;
    /// Moves the agent along the mesh surface by offset and puts its object there.
    void Slide(NavigationAgent& agent, Vector3 offset);
    /// Takes in the agents that wait and those put somewhere else, and sets the crowd stepping beside the rest
    /// of the frame, which seldom touches it: after root motion has moved the agents that only plan, so that
    /// the step works from where they now are.
    void Step(float dt);
    /// Once the crowd's step is done (waiting for it), puts the agents that walk by themselves where it took
    /// them. Every use of the crowd settles it first; while agents walk by themselves, the rigs' phase does at
    /// the latest, so that they are drawn and sent where they walked. Otherwise the step may run on into the
    /// next frame, until the agents are next asked about or moved.
    void Settle();
    /// The crowd, settled; none without a mesh.
    dtCrowd* Crowd() {
        Settle();
        return crowd_.get();
    }

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, MeshDeleter> query;
    std::unique_ptr<dtCrowd, MeshDeleter> crowd_;  ///< through `Crowd`, but where it is settled already
    dtQueryFilter filter;
    /// The last few answers of `Nearest`, for the mesh as it is; dropped with it.
    struct Answer {
        bool asked = false;
        Vector3 point, extents;
        dtPolyRef ref = 0;
        Vector3 onMesh;
    };
    mutable std::array<Answer, 4> answers_;
    mutable std::size_t nextAnswer_ = 0;
    LayerMask groundLayers = 0;                ///< the layers the mesh was baked from
    float cellHeight = 0;                      ///< the height of one of its voxels
    std::vector<Ref<NavigationAgent>> agents;  ///< waiting for a mesh, or in the crowd
    float steppedFor_ = 0;                     ///< the seconds of the crowd's step under way
    bool walkers_ = false;                     ///< an agent in the crowd walks by itself
    /// Where the crowd steps; last, so that it is done before the crowd and the mesh go.
    Background stepping_;
};

bool NavigationWorld::Bake(const NavigationSurface& surface) {
    Soup soup;
    for (Collider* c : PhysicsWorld::Current().Colliders()) {
        if (c->IsTrigger() || dynamic_cast<CharacterController*>(c) || c->AttachedBody()) continue;
        if (!(surface.layers & Layers::Bit(c->Object().Layer()))) continue;
        const Collider::Dimensions d = c->WorldDimensions();
        if (d.kind == Collider::Shape::Box)
            soup.Box(c->WorldCenter(), c->Object().Rotation(), d.halfExtents);
        else
            soup.Box(c->WorldBounds().center, Math::Identity, c->WorldBounds().extents);
    }

    // Leave the agents out while the mesh changes under them.
    Settle();
    std::vector<Ref<NavigationAgent>> waiting = agents;
    for (auto& a : waiting)
        if (NavigationAgent* agent = a.Get()) Remove(*agent);
    crowd_.reset();
    query.reset();
    mesh.reset();
    answers_ = {};
    agents = waiting;
    if (soup.triangles.empty()) return false;

    rcContext context(false);
    rcConfig cfg{};
    cfg.cs = std::max(surface.cellSize, 0.05f);
    cfg.ch = cfg.cs * 0.5f;
    cfg.walkableSlopeAngle = surface.maxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(surface.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(surface.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(surface.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8;
    cfg.mergeRegionArea = 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    groundLayers = surface.layers;
    cellHeight = cfg.ch;
    const int nverts = static_cast<int>(soup.vertices.size() / 3);
    const int ntris = static_cast<int>(soup.triangles.size() / 3);
    rcCalcBounds(soup.vertices.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    struct Steps {
        rcHeightfield* solid = rcAllocHeightfield();
        rcCompactHeightfield* compact = rcAllocCompactHeightfield();
        rcContourSet* contours = rcAllocContourSet();
        rcPolyMesh* polys = rcAllocPolyMesh();
        rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
        ~Steps() {
            rcFreeHeightField(solid);
            rcFreeCompactHeightfield(compact);
            rcFreeContourSet(contours);
            rcFreePolyMesh(polys);
            rcFreePolyMeshDetail(detail);
        }
    } s;
    if (!rcCreateHeightfield(&context, *s.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&context, cfg.walkableSlopeAngle, soup.vertices.data(), nverts, soup.triangles.data(),
                            ntris, areas.data());
    if (!rcRasterizeTriangles(&context, soup.vertices.data(), nverts, soup.triangles.data(), areas.data(), ntris,
                              *s.solid, cfg.walkableClimb))
        return false;
    rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *s.solid);
    rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *s.solid);
    rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *s.solid);
    if (!rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *s.solid, *s.compact)) return false;
    if (!rcErodeWalkableArea(&context, cfg.walkableRadius, *s.compact)) return false;
    if (!rcBuildDistanceField(&context, *s.compact)) return false;
    if (!rcBuildRegions(&context, *s.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
    if (!rcBuildContours(&context, *s.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *s.contours)) return false;
    if (!rcBuildPolyMesh(&context, *s.contours, cfg.maxVertsPerPoly, *s.polys)) return false;
    if (!rcBuildPolyMeshDetail(&context, *s.polys, *s.compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *s.detail))
        return false;
    if (s.polys->npolys == 0) return false;
    for (int i = 0; i < s.polys->npolys; ++i) s.polys->flags[i] = WalkFlag;

    dtNavMeshCreateParams params{};
    params.verts = s.polys->verts;
    params.vertCount = s.polys->nverts;
    params.polys = s.polys->polys;
    params.polyAreas = s.polys->areas;
    params.polyFlags = s.polys->flags;
    params.polyCount = s.polys->npolys;
    params.nvp = s.polys->nvp;
    params.detailMeshes = s.detail->meshes;
    params.detailVerts = s.detail->verts;
    params.detailVertsCount = s.detail->nverts;
    params.detailTris = s.detail->tris;
    params.detailTriCount = s.detail->ntris;
    params.walkableHeight = surface.agentHeight;
    params.walkableRadius = surface.agentRadius;
    params.walkableClimb = surface.maxClimb;
    std::memcpy(params.bmin, s.polys->bmin, sizeof params.bmin);
    std::memcpy(params.bmax, s.polys->bmax, sizeof params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return false;
    mesh.reset(dtAllocNavMesh());
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        mesh.reset();
        return false;
    }
    query.reset(dtAllocNavMeshQuery());
    if (dtStatusFailed(query->init(mesh.get(), 2048)) || !(crowd_ = NewCrowd(FirstCapacity))) {
        query.reset();
        mesh.reset();
        return false;
    }
    agents.clear();
    for (auto& a : waiting)
        if (NavigationAgent* agent = a.Get(); agent && agent->IsActiveAndEnabled()) Add(*agent);
    return true;
}

std::unique_ptr<dtCrowd, MeshDeleter> NavigationWorld::NewCrowd(int capacity) const {
    std::unique_ptr<dtCrowd, MeshDeleter> made(dtAllocCrowd());
    if (!made || !made->init(capacity, MaxAgentRadius, mesh.get())) return nullptr;
    // Avoidance samples 15 velocities around the wanted one, refined three times: agents flow round each other
    // as well as with five refinements, at three fifths of the cost.
    dtObstacleAvoidanceParams avoidance = *made->getObstacleAvoidanceParams(AvoidanceType);
    avoidance.adaptiveDepth = 3;
    made->setObstacleAvoidanceParams(AvoidanceType, &avoidance);
    return made;
}

bool NavigationWorld::Grow() {
    auto larger = NewCrowd(Crowd()->getAgentCount() * 2);
    if (!larger) return false;
    for (auto& ref : agents) {
        NavigationAgent* agent = ref.Get();
        const dtCrowdAgent* old = agent ? Of(*agent) : nullptr;
        if (!old) continue;
        agent->slot_ = larger->addAgent(old->npos, &old->params);
        if (agent->slot_ >= 0) dtVcopy(larger->getEditableAgent(agent->slot_)->vel, old->vel);
    }
    crowd_ = std::move(larger);
    for (auto& ref : agents)
        if (NavigationAgent* agent = ref.Get(); agent && agent->slot_ >= 0 && agent->hasDestination_)
            agent->SetDestination(agent->destination_);
    return true;
}

dtCrowdAgentParams NavigationWorld::Parameters(const NavigationAgent& agent) const {
    dtCrowdAgentParams p{};
    p.radius = std::min(agent.Radius(), MaxAgentRadius);
    p.height = agent.Height();
    p.maxAcceleration = agent.Acceleration();
    p.maxSpeed = agent.Speed();
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Steering round the others and away from them shapes a velocity of the agent's own, which one of speed 0
    // never has (the others still steer round it, and overlaps still push it away).
    if (p.maxSpeed > 0) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = AvoidanceType;
    p.separationWeight = 2;
    return p;
}

void NavigationWorld::Add(NavigationAgent& agent) {
    if (std::find(agents.begin(), agents.end(), &agent) == agents.end()) agents.emplace_back(&agent);
    if (!Crowd() || agent.slot_ >= 0) return;
    SceneObject& o = agent.Object();
    dtPolyRef ref;
    Vector3 onMesh;
    if (!Nearest(o.Position(), SearchExtents, ref, onMesh)) return;
    float p[3];
    Copy(p, onMesh);
    const dtCrowdAgentParams params = Parameters(agent);
    agent.slot_ = crowd_->addAgent(p, &params);
    if (agent.slot_ < 0 && Grow()) agent.slot_ = crowd_->addAgent(p, &params);
    if (agent.slot_ < 0) return;
    o.SetPosition(Ground(onMesh));
    agent.placed_ = o.Position();
    if (agent.hasDestination_) agent.SetDestination(agent.destination_);
}

void NavigationWorld::Remove(NavigationAgent& agent) {
    if (dtCrowd* c = Crowd(); c && agent.slot_ >= 0) c->removeAgent(agent.slot_);
    agent.slot_ = -1;
    std::erase_if(agents, [&](const Ref<NavigationAgent>& a) { return a.Get() == &agent || !a; });
}

void NavigationWorld::Slide(NavigationAgent& agent, Vector3 offset) {
    dtCrowdAgent* a = Of(agent);
    if (!a) return;
    const float* from = a->npos;
    float to[3], result[3];
    Copy(to, Read(from) + offset);
    dtPolyRef visited[16];
    int nvisited = 0;
    const dtPolyRef start = a->corridor.getFirstPoly();
    if (dtStatusFailed(query->moveAlongSurface(start, from, to, &filter, result, visited, &nvisited, 16))) return;
    // Keep apart from the agents around it.
    Vector3 at = Read(result);
    for (int i = 0; i < a->nneis; ++i) {
        const dtCrowdAgent* other = crowd_->getAgent(a->neis[i].idx);
        if (!other || !other->active) continue;
        Vector3 away = at - Read(other->npos);
        away.y = 0;
        const float reach = a->params.radius + other->params.radius;
        const float d = Math::Length(away);
        if (d >= reach || d < 1e-4f) continue;
        at += Math::Normalized(away) * ((reach - d) * 0.5f);
    }
    if (at != Read(result)) {
        Copy(to, at);
        if (dtStatusFailed(
                query->moveAlongSurface(visited[nvisited - 1], result, to, &filter, result, visited, &nvisited, 16)))
            return;
    }
    float h = result[1];
    if (nvisited > 0) query->getPolyHeight(visited[nvisited - 1], result, &h);
    result[1] = h;
    a->corridor.movePosition(result, query.get(), &filter);
    dtVcopy(a->npos, a->corridor.getPos());
    SceneObject& o = agent.Object();
    o.SetPosition(Ground(Read(a->npos)));
    agent.placed_ = o.Position();
}

void NavigationWorld::Step(float dt) {
    Settle();
    std::erase_if(agents, [](const Ref<NavigationAgent>& a) { return !a; });
    if (!crowd_) return;
    walkers_ = false;
    for (auto& ref : std::vector<Ref<NavigationAgent>>(agents)) {
        NavigationAgent* agent = ref.Get();
        if (!agent) continue;
        walkers_ = walkers_ || agent->Speed() > 0;
        if (agent->slot_ < 0) {
            Add(*agent);
            continue;
        }
        // Put somewhere else by its transform: it goes there on the mesh. Turning it is no move.
        if (Math::Distance(agent->Object().Position(), agent->placed_) > 1e-3f) agent->Warp(agent->Object().Position());
    }
    if (dt <= 0) return;
    steppedFor_ = dt;
    stepping_.Start([crowd = crowd_.get(), dt] { crowd->update(dt, nullptr); });
}

void NavigationWorld::Settle() {
    if (!stepping_.Busy()) return;
    stepping_.Wait();
    for (auto& ref : agents) {
        NavigationAgent* agent = ref.Get();
        dtCrowdAgent* a = agent ? Of(*agent) : nullptr;
        if (!a || agent->Speed() <= 0) continue;
        SceneObject& o = agent->Object();
        o.SetPosition(Ground(Read(a->npos)));
        const Vector3 v{a->vel[0], 0, a->vel[2]};
        if (agent->updateRotation && Math::Length(v) > 0.05f)
            o.SetRotation(Math::RotateTowards(o.Rotation(), Math::LookRotation(v), agent->angularSpeed * steppedFor_));
        agent->placed_ = o.Position();
    }
}

// The surface.

bool NavigationSurface::Bake() { return NavigationWorld::Current().Bake(*this); }

void NavigationSurface::OnFirstFrame() {
    if (!Bake()) Log::Warning("The navigation surface {} found nothing walkable", Object().Name());
}

// The agent.

NavigationAgent::NavigationAgent() = default;
NavigationAgent::~NavigationAgent() {
    if (slot_ >= 0) NavigationWorld::Current().Remove(*this);
}

void NavigationAgent::OnEnable() { NavigationWorld::Current().Add(*this); }
void NavigationAgent::OnDisable() { NavigationWorld::Current().Remove(*this); }

void NavigationAgent::PushParameters() {
    NavigationWorld& world = NavigationWorld::Current();
    if (!world.Of(*this)) return;
    const dtCrowdAgentParams p = world.Parameters(*this);
    world.Crowd()->updateAgentParameters(slot_, &p);
}

void NavigationAgent::SetSpeed(float speed) {
    speed_ = std::max(speed, 0.0f);
    PushParameters();
}
void NavigationAgent::SetRadius(float radius) {
    radius_ = radius;
    PushParameters();
}

bool NavigationAgent::IsOnNavMesh() const { return NavigationWorld::Current().Of(*this) != nullptr; }

bool NavigationAgent::SetDestination(Vector3 target) {
    NavigationWorld& world = NavigationWorld::Current();
    dtCrowdAgent* a = world.Of(*this);
    if (!a) return false;
    dtPolyRef ref;
    Vector3 onMesh;
    const float extents[3] = {4, 8, 4};
    if (!world.Nearest(target, extents, ref, onMesh)) return false;
    const bool moved = !hasDestination_ || Math::Distance(onMesh, destination_) > 1e-3f;
    destination_ = onMesh;
    hasDestination_ = true;
    float p[3];
    Copy(p, onMesh);
    if (!moved && a->targetState != DT_CROWDAGENT_TARGET_NONE && a->targetState != DT_CROWDAGENT_TARGET_FAILED)
        return true;
    // A target within a unit of where the path was planned to slides the end of the present path instead
    // of planning anew.
    if (a->targetState == DT_CROWDAGENT_TARGET_VALID && a->corridor.getPathCount() > 0 &&
        Math::Distance(planned_, onMesh) < 1.0f &&
        a->corridor.moveTargetPosition(p, world.query.get(), &world.filter)) {
        dtVcopy(a->targetPos, a->corridor.getTarget());
        a->targetRef = a->corridor.getLastPoly();
        return true;
    }
    planned_ = onMesh;
    return world.Crowd()->requestMoveTarget(slot_, ref, p);
}

bool NavigationAgent::HasPath() const {
    dtCrowdAgent* a = NavigationWorld::Current().Of(*this);
    return a && a->targetState == DT_CROWDAGENT_TARGET_VALID && a->corridor.getPathCount() > 0;
}

std::vector<Vector3> NavigationAgent::PathCorners() const {
    std::vector<Vector3> corners;
    PathCorners(corners);
    return corners;
}

void NavigationAgent::PathCorners(std::vector<Vector3>& corners) const {
    corners.clear();
    dtCrowdAgent* a = NavigationWorld::Current().Of(*this);
    if (!a || !HasPath()) return;
    corners.push_back(Read(a->npos));
    for (int i = 0; i < a->ncorners; ++i) corners.push_back(Read(&a->cornerVerts[i * 3]));
    if (a->ncorners == 0) corners.push_back(Read(a->corridor.getTarget()));
}

Vector3 NavigationAgent::Velocity() const {
    dtCrowdAgent* a = NavigationWorld::Current().Of(*this);
    return a ? Read(a->vel) : Math::Zero;
}

void NavigationAgent::Move(Vector3 offset) { NavigationWorld::Current().Slide(*this, offset); }

bool NavigationAgent::Warp(Vector3 position) {
    NavigationWorld& world = NavigationWorld::Current();
    if (!world.Crowd()) return false;
    dtPolyRef ref;
    Vector3 onMesh;
    if (!world.Nearest(position, SearchExtents, ref, onMesh)) return false;
    if (slot_ >= 0) world.Crowd()->removeAgent(slot_);
    slot_ = -1;
    Object().SetPosition(onMesh);
    world.Add(*this);
    return slot_ >= 0;
}

void NavigationAgent::OnRootMotion(Vector3 deltaPosition, Quaternion deltaRotation) {
    SceneObject& o = Object();
    o.SetRotation(o.Rotation() * deltaRotation);
    if (IsOnNavMesh()) {
        NavigationWorld::Current().Slide(*this, deltaPosition);
    } else {
        o.SetPosition(o.Position() + deltaPosition);
    }
    placed_ = o.Position();
}

namespace Navigation {

bool SamplePosition(Vector3 point, Vector3& onMesh, float maxDistance) {
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref;
    Vector3 found;
    if (!NavigationWorld::Current().Nearest(point, extents, ref, found)) return false;
    if (Math::Distance(found, point) > maxDistance) return false;
    onMesh = found;
    return true;
}

bool HasMesh() { return NavigationWorld::Current().mesh != nullptr; }

}  // namespace Navigation
