#include "content/levels/Level1.h"

#include <algorithm>

#include "characters/health/PlayerTracker.h"
#include "characters/health/VictoryTrigger.h"
#include "characters/spawning/NetworkEnemySpawner.h"
#include "content/characters/GameLayers.h"
#include "content/input/PlayerActions.h"
#include "content/ui/InGameInterface.h"
#include "content/ui/Palette.h"
#include "content/world/LevelKit.h"
#include "content/world/Props.h"
#include "core/input/CameraService.h"
#include "core/input/InputManager.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/navigation/Navigation.h"
#include "engine/net/NetworkedObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessing.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"
#include "session/network/LevelSession.h"

namespace Content {

namespace {

using namespace LevelKit;
using Pooling::Spawners::EnemyPack;
using Pooling::Spawners::NetworkSpawnArea;
using Pooling::Spawners::SpawnMode;
using Pooling::Spawners::SpawnTiming;

// The level runs north along z: each area spans the whole width between its side walls.
struct AreaShape {
    const char* name;
    float halfWidth;
    float z0, z1;
    Surface ground;
    Color groundColor;
    Color wallColor;
    Surface walls;
};

constexpr float GateWidth = 6;
constexpr float WallHeight = 2.6f;
// The south wall faces the camera; kept low, it never hides a player standing beside it.
constexpr float LowWallHeight = 1.1f;

constexpr AreaShape Yard{"Loading Yard", 12, 0, 26, Surface::Gravel, Palette::Gravel, Color::Rgb(0x5f6b7a),
                         Surface::Metal};
constexpr AreaShape Alley{"Container Alley", 10, 26, 56, Surface::Metal, Color::Rgb(0x59606b), Color::Rgb(0x48505c),
                          Surface::Metal};
constexpr AreaShape Quarry{"Quarry Cut",         15,           56, 88, Surface::Rock, Color::Rgb(0xa08f76),
                           Color::Rgb(0x85735e), Surface::Rock};
constexpr AreaShape Sawmill{"Sawmill",    12, 88, 116, Surface::Wood, Color::Rgb(0x9a7048), Color::Rgb(0x6e4b2e),
                            Surface::Wood};
constexpr AreaShape ExitBay{"Exit Bay",    6, 116, 128, Surface::Metal, Color::Rgb(0x4e5868), Color::Rgb(0x48505c),
                            Surface::Metal};

/// An area's ground, its side walls and the wall at its north end with the opening of the next gate.
void Enclose(Scene& scene, const AreaShape& a, const AreaShape* previous, bool openNorth) {
    Ground(scene, std::string(a.name) + " Ground", -a.halfWidth, a.z0, a.halfWidth, a.z1, a.ground, a.groundColor);
    const float h = WallHeight, t = 0.6f;
    Wall(scene, {-a.halfWidth, 0, a.z0}, {-a.halfWidth, 0, a.z1}, h, t, a.walls, a.wallColor);
    Wall(scene, {a.halfWidth, 0, a.z0}, {a.halfWidth, 0, a.z1}, h, t, a.walls, a.wallColor);
    // Where this area is wider than the one before, a wall closes the step between them.
    const float before = previous ? previous->halfWidth : 0;
    if (!previous) {
        Wall(scene, {-a.halfWidth, 0, a.z0}, {a.halfWidth, 0, a.z0}, LowWallHeight, t, a.walls, a.wallColor);
    } else if (a.halfWidth > before) {
        Wall(scene, {-a.halfWidth, 0, a.z0}, {-before, 0, a.z0}, LowWallHeight, t, a.walls, a.wallColor);
        Wall(scene, {before, 0, a.z0}, {a.halfWidth, 0, a.z0}, LowWallHeight, t, a.walls, a.wallColor);
    }
    const float gap = openNorth ? GateWidth * 0.5f : 0;
    if (openNorth) {
        Wall(scene, {-a.halfWidth, 0, a.z1}, {-gap, 0, a.z1}, h, t, a.walls, a.wallColor);
        Wall(scene, {gap, 0, a.z1}, {a.halfWidth, 0, a.z1}, h, t, a.walls, a.wallColor);
    } else {
        Wall(scene, {-a.halfWidth, 0, a.z1}, {a.halfWidth, 0, a.z1}, h, t, a.walls, a.wallColor);
    }
}

/// What each ground is made of, drawn on it: pebbles on the gravel, seams between steel plates, cracks and
/// stains in the rock, planks in the deck. None of it has a collider.
void Texture(Scene& scene, const AreaShape& a) {
    SceneObject& surface = scene.AddObject(std::string(a.name) + " Surface");
    std::uint32_t seed = static_cast<std::uint32_t>(a.z0 * 7919 + 17);
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    auto mark = [&](std::shared_ptr<Mesh> mesh, Vector3 at, float turn, Color color) {
        SceneObject& part = surface.AddChild("Mark");
        part.SetLocalPose(at, Math::Euler(0, turn, 0));
        auto& renderer = part.AddComponent<MeshRenderer>();
        renderer.mesh = std::move(mesh);
        renderer.sharedMaterial = std::make_shared<Material>(color);
    };
    const float w = a.halfWidth, length = a.z1 - a.z0;
    switch (a.ground) {
        case Surface::Gravel: {
            Props::Pebbles(scene, {-w, a.z0}, {w, a.z1}, a.groundColor, 160, seed);
            // The ruts of the lorries that come and go through the gate, and oil where they stood.
            const auto rut = Mesh::Cube({0.45f, 0.02f, length - 1});
            for (float x : {-1.6f, 1.6f}) mark(rut, {x, 0.004f, (a.z0 + a.z1) * 0.5f}, 0, a.groundColor * 0.84f);
            static const auto stain = Mesh::Cylinder(0.8f, 0.02f, 9);
            for (int i = 0; i < 7; ++i) {
                SceneObject& oil = surface.AddChild("Oil");
                oil.SetLocalPose({-w + 1.5f + next() * (2 * w - 3), 0.006f, a.z0 + 2 + next() * (length - 4)},
                                 Math::Euler(0, next() * 90, 0));
                oil.SetLocalScale({0.6f + next(), 1, 0.5f + next() * 0.8f});
                auto& renderer = oil.AddComponent<MeshRenderer>();
                renderer.mesh = stain;
                renderer.sharedMaterial = std::make_shared<Material>(a.groundColor * 0.74f);
                renderer.castShadows = false;
            }
            break;
        }
        case Surface::Metal: {
            const auto across = Mesh::Cube({2 * w, 0.02f, 0.08f});
            const auto along = Mesh::Cube({0.08f, 0.02f, length});
            for (float z = a.z0 + 3; z < a.z1; z += 3) mark(across, {0, 0.005f, z}, 0, a.groundColor * 0.7f);
            for (float x = -w + 2.5f; x < w; x += 2.5f)
                mark(along, {x, 0.005f, (a.z0 + a.z1) * 0.5f}, 0, a.groundColor * 0.7f);
            break;
        }
        case Surface::Rock: {
            static const auto stain = Mesh::Cylinder(1, 0.02f, 7);
            static const auto crack = Mesh::Cube({2.5f, 0.02f, 0.12f});
            for (int i = 0; i < 18; ++i) {
                const Vector3 at{-w + 1 + next() * (2 * w - 2), 0.005f, a.z0 + 1 + next() * (length - 2)};
                SceneObject& patch = surface.AddChild("Stain");
                patch.SetLocalPose(at, Math::Euler(0, next() * 90, 0));
                patch.SetLocalScale({1 + next() * 1.5f, 1, 0.8f + next()});
                auto& renderer = patch.AddComponent<MeshRenderer>();
                renderer.mesh = stain;
                renderer.sharedMaterial = std::make_shared<Material>(a.groundColor * 0.82f);
            }
            for (int i = 0; i < 24; ++i)
                mark(crack, {-w + 1 + next() * (2 * w - 2), 0.012f, a.z0 + 1 + next() * (length - 2)}, next() * 180,
                     a.groundColor * 0.6f);
            break;
        }
        case Surface::Wood: {
            const auto seam = Mesh::Cube({0.05f, 0.02f, length});
            for (float x = -w + 0.9f; x < w; x += 0.9f)
                mark(seam, {x, 0.005f, (a.z0 + a.z1) * 0.5f}, 0, a.groundColor * 0.72f);
            break;
        }
    }
}

/// The yard where the players arrive: stacks of crates, a parked trailer and a light mast.
void DressYard(Scene& scene) {
    const struct {
        float x, z, size, turn;
    } crates[] = {{-7, 6, 1.4f, 10},      {-8.4f, 6.6f, 1.1f, 35}, {-6.5f, 8, 1.2f, 50}, {6.5f, 9, 1.5f, 20},
                  {7.8f, 10.2f, 1.1f, 5}, {-3, 15, 1.3f, 45},      {3.5f, 17, 1.4f, 15}, {-9, 20, 1.2f, 30},
                  {9, 21, 1.3f, 60},      {0.5f, 21.5f, 1.0f, 25}};
    for (const auto& c : crates) Crate(scene, {c.x, 0, c.z}, c.size, c.turn);
    Block(scene, "Trailer", {8.3f, 0, 16}, {2.6f, 1.6f, 6.5f}, 0, Surface::Metal, Color::Rgb(0x3f6fb0));
    Beacon(scene, {-10.5f, 0, 1.5f}, Palette::Accent);
}

/// Containers set across the alley from alternate sides, so the way through zigzags.
void DressAlley(Scene& scene) {
    const Color colours[] = {Color::Rgb(0xb5452f), Color::Rgb(0x2f7fb5), Color::Rgb(0x3f9a55), Color::Rgb(0xc98a1c)};
    Container(scene, {-6.2f, 0, 32}, 0, colours[0]);
    Container(scene, {6.2f, 0, 39}, 0, colours[1]);
    Container(scene, {-6.2f, 0, 46}, 0, colours[2]);
    Container(scene, {6.2f, 0, 52}, 0, colours[3]);
    Crate(scene, {1.5f, 0, 35}, 1.2f, 20);
    Crate(scene, {-1.5f, 0, 49.5f}, 1.3f, 40);
}

/// The quarry: boulders to dodge around and a tall rock spire in the middle.
void DressQuarry(Scene& scene) {
    const struct {
        float x, z, size, turn;
    } rocks[] = {{-9, 61, 2.4f, 0},   {8, 63, 2.0f, 40}, {-3, 67, 1.8f, 80},  {11, 70, 2.6f, 10},
                 {-11, 74, 2.2f, 60}, {4, 78, 2.0f, 20}, {-6, 81, 2.5f, 100}, {9, 84, 1.9f, 30}};
    for (const auto& r : rocks) Boulder(scene, {r.x, 0, r.z}, r.size, r.turn);
    Spire(scene, {0, 0, 72.5f}, 3.2f, 6, 25);
    Boulder(scene, {1.8f, 0, 74}, 1.6f, 0);
}

/// The sawmill yard: piles of logs, a sawing bench with its great blade, stacked planks.
void DressSawmill(Scene& scene) {
    LogPile(scene, {-6, 0, 93}, 5, 0);
    LogPile(scene, {6.5f, 0, 98}, 5, 90);
    LogPile(scene, {-7, 0, 106}, 5, 20);
    LogPile(scene, {5, 0, 110}, 5, 0);
    SceneObject& bench =
        Block(scene, "Saw Bench", {0, 0, 101.5f}, {5, 1, 1.6f}, 0, Surface::Wood, Color::Rgb(0x6e4b2e));
    SceneObject& blade = bench.AddChild("Blade");
    blade.SetLocalPose({0, 1.1f, 0}, Math::Euler(90, 0, 0));
    auto& renderer = blade.AddComponent<MeshRenderer>();
    renderer.mesh = Mesh::Cylinder(1.2f, 0.08f, 24);
    renderer.sharedMaterial = std::make_shared<Material>(Color::Rgb(0xc8ced8));
    Block(scene, "Planks", {-2.5f, 0, 112}, {3, 0.8f, 1.4f}, 10, Surface::Wood, Color::Rgb(0xb08458));
}

/// An area of enemies held behind `barrier`, released when the one before it is cleared.
/// `southInset` keeps the first enemies away from where the players arrive.
NetworkSpawnArea& Area(Scene& scene, const AreaShape& shape, float inset, SpawnMode mode, SpawnTiming timing,
                       std::vector<EnemyPack> packs, SceneObject* barrier, float southInset = 0) {
    SceneObject& object = scene.AddObject(std::string(shape.name) + " Spawns");
    auto& area = object.AddComponent<NetworkSpawnArea>();
    area.areaName = shape.name;
    area.spawnMode = mode;
    area.spawnTiming = timing;
    auto corner = [&](const char* name, float x, float z) {
        SceneObject& c = object.AddChild(name);
        c.SetPosition({x, 0, z});
        return Ref<SceneObject>(c);
    };
    const float w = shape.halfWidth - inset;
    const float south = shape.z0 + std::max(inset, southInset);
    area.cornerA = corner("A", -w, south);
    area.cornerB = corner("B", -w, shape.z1 - inset);
    area.cornerC = corner("C", w, shape.z1 - inset);
    area.cornerD = corner("D", w, south);
    area.runtimeParent = &scene.AddObject(std::string(shape.name) + " Enemies");
    if (barrier) area.barriers.emplace_back(*barrier);
    area.enemyPacks = std::move(packs);
    return area;
}

/// The land the depot stands in: a field with pines all round, so the view never ends in a void.
void Surroundings(Scene& scene) {
    Props::Field(scene, {0, 0, 60}, {260, 320});
    // Pines in loose rows outside the walls, placed by a fixed rule so every peer sees the same wood.
    std::uint32_t seed = 20261230;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 140; ++i) {
        const float z = -24 + next() * 176;
        const float side = next() < 0.5f ? -1.0f : 1.0f;
        const float x = side * (18 + next() * 34);
        Pine(scene, {x, 0, z}, 4 + next() * 4);
    }
    for (int i = 0; i < 24; ++i) Pine(scene, {-30 + next() * 60, 0, -10 - next() * 18}, 4 + next() * 3);
    for (int i = 0; i < 24; ++i) Pine(scene, {-30 + next() * 60, 0, 132 + next() * 20}, 4 + next() * 3);
}

void Cameras(Scene& scene) {
    SceneObject& camera = scene.AddObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.SetLocalPose({5.4f, 16, -3.4f}, Math::Euler(62, -40, 0));
    camera.AddComponent<Camera>().backgroundColor = Color::Rgb(0x9fb7c9);
    camera.AddComponent<CameraBrain>();
    scene.AddObject("CameraService").AddComponent<Services::CameraService>();
    // The view of the yard until a player's own camera, of higher priority, takes over; so the player's aim
    // always has a camera to read, from its first frame on.
    SceneObject& overview = scene.AddObject("Overview Camera");
    overview.SetLocalPose(camera.LocalPosition(), camera.LocalRotation());
    overview.AddComponent<VirtualCamera>().priority = 0;

    auto profile = std::make_shared<PostProcessProfile>();
    auto& bloom = profile->Add<Bloom>();
    bloom.intensity.value = 0.8f;
    bloom.threshold.value = 1.0f;
    profile->Add<Vignette>().intensity.value = 0.3f;
    // At rest; the player's own character pulses them on a dash, a hit and the special shot.
    profile->Add<ChromaticAberration>();
    profile->Add<LensDistortion>();
    scene.AddObject("Post Processing").AddComponent<PostProcessVolume>().profile = profile;
}

}  // namespace

void BuildLevel1(Scene& scene, const LevelCast& cast) {
    GameLayers::Define();

    SceneObject& input = scene.AddObject("InputManager");
    input.AddComponent<PlayerInput>().actions = PlayerActions();
    input.AddComponent<Services::InputManager>();
    Props::Sun(scene, {50, -30, 0});
    Cameras(scene);
    Surroundings(scene);

    Enclose(scene, Yard, nullptr, true);
    Enclose(scene, Alley, &Yard, true);
    Enclose(scene, Quarry, &Alley, true);
    Enclose(scene, Sawmill, &Quarry, true);
    Enclose(scene, ExitBay, &Sawmill, false);
    for (const AreaShape* area : {&Yard, &Alley, &Quarry, &Sawmill, &ExitBay}) Texture(scene, *area);
    DressYard(scene);
    DressAlley(scene);
    DressQuarry(scene);
    DressSawmill(scene);

    // Every gate stands from the start, so that it blocks every peer; each drops when its area is cleared.
    SceneObject& yardGate = Gate(scene, "Yard Gate", {0, 0, Yard.z1}, GateWidth);
    SceneObject& alleyGate = Gate(scene, "Alley Gate", {0, 0, Alley.z1}, GateWidth);
    SceneObject& quarryGate = Gate(scene, "Quarry Gate", {0, 0, Quarry.z1}, GateWidth);
    SceneObject& sawmillGate = Gate(scene, "Sawmill Gate", {0, 0, Sawmill.z1}, GateWidth);
    // Painted arrows lead to each gate and on to the exit.
    for (const AreaShape* area : {&Yard, &Alley, &Quarry, &Sawmill})
        Arrows(scene, {0, 0, area->z1 - 4.6f}, Color::Rgb(0xf2c230));

    auto& mesh = scene.AddObject("Navigation").AddComponent<NavigationSurface>();
    mesh.layers = Layers::Bit(GameLayers::Environment);
    mesh.agentRadius = 0.45f;

    SceneObject& spawner = scene.AddObject("Enemy Spawner");
    spawner.AddComponent<NetworkedObject>();
    auto& enemies = spawner.AddComponent<Pooling::Spawners::NetworkEnemySpawner>();
    enemies.obstacleLayerMask = Layers::Bit(GameLayers::Environment);
    enemies.overlapCheckRadius = 0.8f;
    enemies.spawnAreas = {
        Area(scene, Yard, 3, SpawnMode::RandomInsideArea, SpawnTiming::Instant, {{cast.walker, 6}}, &yardGate, 12),
        Area(scene, Alley, 2, SpawnMode::CycleCorners, SpawnTiming::Slow, {{cast.walker, 6}, {cast.runner, 4}},
             &alleyGate),
        Area(scene, Quarry, 3, SpawnMode::RandomInsideArea, SpawnTiming::Fast,
             {{cast.walker, 5}, {cast.runner, 6}, {cast.exploder, 3}}, &quarryGate),
        Area(scene, Sawmill, 2.5f, SpawnMode::CycleCorners, SpawnTiming::VeryFast,
             {{cast.runner, 8}, {cast.walker, 6}, {cast.exploder, 6}}, &sawmillGate),
    };

    SceneObject& session = scene.AddObject("Session");
    session.AddComponent<NetworkedObject>();
    auto& players = session.AddComponent<UI::Network::NetworkSceneManagerHandler>();
    players.playerTemplate = cast.player;
    for (float x : {-2.0f, 2.0f}) {
        SceneObject& point = scene.AddObject("Spawn Point");
        point.SetLocalPosition({x, 0, 3});
        players.spawnPoints.emplace_back(point);
    }
    scene.AddObject("Disconnect Handler").AddComponent<UI::Network::NetworkDisconnectHandler>();

    SceneObject& tracker = scene.AddObject("PlayerTracker");
    tracker.AddComponent<NetworkedObject>();
    tracker.AddComponent<Character::PlayerTracker>();

    // The exit: a glowing pad under a beacon at the end of the bay.
    const Vector3 exitAt{0, 0, 123};
    Props::ExitPad(scene, exitAt);
    ExitArch(scene, exitAt + Vector3{0, 0, -2.6f}, 7, Palette::Teal);
    Beacon(scene, exitAt + Vector3{4.5f, 0, 3}, Palette::Teal);
    Props::ExitSign(scene, exitAt + Vector3{0, 4.2f, 2.5f});
    SceneObject& exit = scene.AddObject("Exit");
    exit.SetPosition(exitAt + Vector3{0, 1, 0});
    exit.AddComponent<NetworkedObject>();
    exit.AddComponent<General::Managers::VictoryTrigger>();
    auto& zone = exit.AddComponent<BoxCollider>();
    zone.SetSize({5, 2, 5});
    zone.SetIsTrigger(true);

    LevelInterface(scene);
}

}  // namespace Content
