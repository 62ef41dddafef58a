#include "content/legacy/LegacyScene.h"

#include "content/legacy/EnemyTemplates.h"
#include "content/legacy/LegacyTemplates.h"
#include "content/ui/Palette.h"
#include "content/ui/Styles.h"
#include "content/world/LevelKit.h"
#include "content/world/Props.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Layers.h"
#include "engine/render/Renderers.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "legacy/player/HealthSystem.h"
#include "legacy/rooms/Rooms.h"

namespace Content::Legacy {

namespace {

/// The ground: a slab whose top lies at height 0.
void Ground(Scene& scene, Vector3 centre, Vector2 size) {
    SceneObject& slab = Wall(scene, centre + Vector3{0, -1.5f, 0}, {size.x, 3, size.y});
    slab.SetName("Ground");
    slab.GetComponent<MeshRenderer>()->sharedMaterial = std::make_shared<Material>(Palette::Floor);
}

constexpr float HalfWidth = 7;
constexpr float ArenaStart = -6.5f, ArenaEnd = 94.5f;

MeshRenderer& Shape(SceneObject& parent, const char* name, std::shared_ptr<Mesh> mesh, Vector3 at, Color color,
                    Color glow = Color::Clear()) {
    SceneObject& part = parent.AddChild(name);
    part.SetLocalPosition(at);
    auto& renderer = part.AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.sharedMaterial = std::make_shared<Material>(color);
    if (glow.a > 0) {
        renderer.sharedMaterial->EnableKeyword("_EMISSION");
        renderer.sharedMaterial->SetColor("_EmissionColor", glow);
    }
    return renderer;
}

/// The arena's floor is a deck of steel plates; the long walls carry a dark cap and a glowing strip along
/// their inner faces, and a hazard line lies across the floor before every door.
void Trim(Scene& scene) {
    SceneObject& trim = scene.AddObject("Trim");
    const float length = ArenaEnd - ArenaStart, middle = (ArenaStart + ArenaEnd) / 2;
    const auto across = Mesh::Cube({HalfWidth * 2, 0.02f, 0.07f});
    const auto along = Mesh::Cube({0.07f, 0.02f, length});
    for (float z = ArenaStart + 2.5f; z < ArenaEnd; z += 2.5f)
        Shape(trim, "Seam", across, {0, 0.005f, z}, Palette::Floor * 0.7f).castShadows = false;
    for (float x = -HalfWidth + 2.5f; x < HalfWidth; x += 2.5f)
        Shape(trim, "Seam", along, {x, 0.005f, middle}, Palette::Floor * 0.7f).castShadows = false;
    const auto cap = Mesh::Cube({1.3f, 0.16f, length});
    const auto strip = Mesh::Cube({0.06f, 0.12f, length});
    for (float side : {-1.0f, 1.0f}) {
        Shape(trim, "Cap", cap, {side * (HalfWidth + 0.5f), 3.05f, middle}, Palette::Metal);
        Shape(trim, "Strip", strip, {side * (HalfWidth + 0.02f), 2.4f, middle}, Palette::Teal, Palette::Teal * 1.6f)
            .castShadows = false;
    }
    const auto stripe = Mesh::Cube({0.5f, 0.02f, 0.35f});
    for (float z : {12.0f, 20.0f, 44.0f, 52.0f, 76.0f})
        for (int i = 0; i < 14; ++i)
            Shape(trim, "Hazard", stripe, {-HalfWidth + 0.5f + static_cast<float>(i), 0.01f, z - 0.8f},
                  i % 2 ? Color::Rgb(0x22252c) : Color::Rgb(0xf2c230))
                .castShadows = false;
}

/// What lies beyond the walls: the dark yard of an old depot with its lamp posts, stacked containers and
/// pines, so that the view never ends in a void. None of it has a collider.
void Surroundings(Scene& scene) {
    SceneObject& yard = scene.AddObject("Outer Yard");
    auto& ground = Shape(yard, "Asphalt", Mesh::Plane({180, 220}), {0, -0.02f, 40}, Color::Rgb(0x2b313c));
    ground.castShadows = false;
    const Color containers[] = {Color::Rgb(0x9c3d2b), Color::Rgb(0x2a6d9c), Color::Rgb(0x3b8450), Color::Rgb(0xad7a1c)};
    const auto box = Mesh::Cube({2.44f, 2.6f, 6.1f});
    const auto mast = Mesh::Cylinder(0.12f, 4.5f, 8);
    const auto lamp = Mesh::Sphere(0.3f, 10);
    for (int i = 0; i < 14; ++i) {
        const float z = ArenaStart + 4 + static_cast<float>(i) * 7.5f;
        const float side = i % 2 ? 1.0f : -1.0f;
        const float x = side * (HalfWidth + 3.2f + static_cast<float>(i % 3) * 0.6f);
        Shape(yard, "Container", box, {x, 1.3f, z}, containers[i % 4]);
        if (i % 3 == 0) Shape(yard, "Container", box, {x, 3.9f, z + 0.4f}, containers[(i + 1) % 4]);
        const float postX = -side * (HalfWidth + 2.2f);
        Shape(yard, "Lamp Post", mast, {postX, 2.25f, z + 3}, Palette::Metal);
        Shape(yard, "Lamp", lamp, {postX, 4.6f, z + 3}, Color::Rgb(0xffd9a0), Color::Rgb(0xffc070) * 2.2f).castShadows =
            false;
    }
    for (int i = 0; i < 40; ++i) {
        const float z = ArenaStart - 8 + static_cast<float>(i) * 3.1f;
        const float side = i % 2 ? 1.0f : -1.0f;
        LevelKit::Pine(scene, {side * (HalfWidth + 8.5f + static_cast<float>((i * 7) % 5)), 0, z},
                       4.5f + static_cast<float>((i * 5) % 4));
    }
}

/// The tutorial: a zone at the start that shows how to dash while the player stands still, and a door that
/// opens after three dashes.
void Tutorial(Scene& scene) {
    SceneObject& screen = scene.AddObject("Tutorial Screen");
    screen.AddComponent<RectTransform>();
    screen.AddComponent<Canvas>().sortOrder = 1;
    SceneObject& video = Styles::Box(screen, "Tutorial Video", {0.5f, 0}, {480, 300}, {0, 60}).Object();
    Styles::Panel(video, "Frame", {0.5f, 0.5f}, {480, 300}, {0, 0}, Palette::Panel, 16);
    Image& picture = Styles::Panel(video, "Picture", {0.5f, 0.5f}, {448, 252}, {0, 14}, Color::White(), 8);
    Styles::Text(Styles::Box(video, "Hint", {0.5f, 0}, {448, 40}, {0, 24}).Object(), "Run and press Dash", 28,
                 Palette::Text);
    auto& player = video.AddComponent<VideoPlayer>();
    player.targetImage = picture;
    video.SetActive(false);

    SceneObject& zone = scene.AddObject("Tutorial Video Zone");
    zone.SetLocalPosition({0, 1, 2});
    zone.AddComponent<SphereCollider>().SetIsTrigger(true);
    zone.GetComponent<SphereCollider>()->SetRadius(4);
    auto& tutorial = zone.AddComponent<TutorialVideoPlayer>();
    tutorial.videoPlayer = player;
    tutorial.videoClip = DashClip();
    tutorial.rawImage = picture;

    SceneObject& door = Door(scene, 12, HalfWidth);
    door.SetName("Tutorial Door");
    door.SetLocalRotation(Math::Euler(0, DoorAngles::Closed, 0));
    scene.AddObject("Tutorial Exit").AddComponent<DoorTriggerOnPlayerAction>().exitDoor = door;
}

}  // namespace

void BuildArena(Scene& scene) {
    NameLayers();
    InputAndView(scene);
    Ground(scene, {0, 0, 40}, {HalfWidth * 2 + 2, 110});
    Wall(scene, {-HalfWidth - 0.5f, 1.5f, 40}, {1, 3, 110});
    Wall(scene, {HalfWidth + 0.5f, 1.5f, 40}, {1, 3, 110});
    // The end nearest the camera stays low, so that it never hides a player who backs up against it.
    Wall(scene, {0, 0.6f, ArenaStart}, {HalfWidth * 2 + 2, 1.2f, 1});
    Wall(scene, {0, 1.5f, ArenaEnd}, {HalfWidth * 2 + 2, 3, 1});
    auto& surface = scene.AddObject("Navigation").AddComponent<NavigationSurface>();
    surface.layers = Layers::Mask({"Environment"});
    surface.agentRadius = 0.45f;

    Trim(scene);
    Surroundings(scene);
    Tutorial(scene);

    // The first room: bombers and straight shooters from one emitter, a spawner body and a turret.
    SceneObject& first = Room(scene, "Room One", 20, 44, HalfWidth);
    Emitter(first, {0, 0, 4}, {Bomber(), ShooterOne()}, 2);
    SpawnerBody(first, {-4.5f, 0, -6});
    Turret(first, {5, 0, 7});
    Wall(scene, {-3, 0.75f, 30}, {2, 1.5f, 1});

    // The second room: circling and straight shooters with bombers, a body and a turret.
    SceneObject& second = Room(scene, "Room Two", 52, 76, HalfWidth);
    Emitter(second, {0, 0, 5}, {ShooterTwo(), Bomber(), ShooterOne()}, 2);
    SpawnerBody(second, {0, 0, 8});
    Turret(second, {-5, 0, 8});
    Wall(scene, {3, 0.75f, 62}, {2.5f, 1.5f, 1});

    Props::ExitPad(scene, {0, 0, 86});
    Props::ExitSign(scene, {0, 3.2f, 88.5f});

    SceneObject& player = scene.AddObject("Player one");
    Player().Build(player);
    player.GetComponent<HealthSystem>()->health = 500;
    FollowCamera(scene, player);
    Hud(scene, player);
}

std::vector<SceneDefinition> BuildList() { return {{"Legacy Arena", BuildArena}}; }

}  // namespace Content::Legacy
