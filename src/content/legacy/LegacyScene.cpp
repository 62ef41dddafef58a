#include "content/legacy/LegacyScene.h"

#include "content/legacy/EnemyTemplates.h"
#include "content/legacy/LegacyTemplates.h"
#include "content/ui/Palette.h"
#include "content/ui/Styles.h"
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
    Wall(scene, {0, 0.6f, -6.5f}, {HalfWidth * 2 + 2, 1.2f, 1});
    Wall(scene, {0, 1.5f, 94.5f}, {HalfWidth * 2 + 2, 3, 1});
    auto& surface = scene.AddObject("Navigation").AddComponent<NavigationSurface>();
    surface.layers = Layers::Mask({"Environment"});
    surface.agentRadius = 0.45f;

    Tutorial(scene);

    // The first room: bombers and straight shooters from one emitter, a spawner body and a turret.
    SceneObject& first = Room(scene, "Room One", 20, 44, HalfWidth);
    Emitter(first, {-3.5f, 0, 4}, {Bomber(), ShooterOne()}, 2);
    SpawnerBody(first, {-4.5f, 0, -6});
    Turret(first, {5, 0, 7});
    Wall(scene, {-3, 0.75f, 30}, {2, 1.5f, 1});

    // The second room: circling and straight shooters with bombers, a body and a turret.
    SceneObject& second = Room(scene, "Room Two", 52, 76, HalfWidth);
    Emitter(second, {-4, 0, 5}, {ShooterTwo(), Bomber(), ShooterOne()}, 2);
    SpawnerBody(second, {0, 0, 8});
    Turret(second, {-5, 0, 8});
    Wall(scene, {3, 0.75f, 62}, {2.5f, 1.5f, 1});

    Props::ExitPad(scene, {0, 0, 86});

    SceneObject& player = scene.AddObject("Player one");
    Player().Build(player);
    player.GetComponent<HealthSystem>()->health = 500;
    FollowCamera(scene, player);
    Hud(scene, player);
}

std::vector<SceneDefinition> BuildList() { return {{"Legacy Arena", BuildArena}}; }

}  // namespace Content::Legacy
