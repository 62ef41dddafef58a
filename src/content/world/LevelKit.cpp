/*
 * Builds level pieces from cubes, spheres and cylinders. A builder makes a root object, poses it,
 * hangs visible parts on it and returns it; pieces that block the way also get plain box
 * colliders, so the detail costs the physics nothing. Roots are never scaled, only parts are,
 * which keeps the collider sizes in level units. Meshes of a fixed size are kept in statics and
 * shared between calls, while those that depend on an argument are made anew.
 */
#include "content/world/LevelKit.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "content/characters/GameLayers.h"
#include "content/ui/Palette.h"
#include "content/world/GlowPulse.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderers.h"

namespace Content::LevelKit {

namespace {

// The mesh may be shared, but the material is new each time, so tinting or lighting one shape
// leaves the others alone.
MeshRenderer& Shape(SceneObject& object, std::shared_ptr<Mesh> mesh, Color color) {
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.sharedMaterial = std::make_shared<Material>(color);
    return renderer;
}

/// A visible part without a collider of its own, placed in its parent's space.
SceneObject& Part(SceneObject& parent, std::string name, std::shared_ptr<Mesh> mesh, Vector3 at, Color color,
                  Quaternion turn = Math::Identity) {
    SceneObject& part = parent.AddChild(std::move(name));
    part.SetLocalPose(at, turn);
    Shape(part, std::move(mesh), color);
    return part;
}

// Layer and tag go on the object that holds the collider, so whatever hits the box can read its
// surface there. The box is centred on the object unless `centre` moves it, which pieces with
// their origin on the ground need.
void Solid(SceneObject& object, Surface surface, Vector3 size, Vector3 centre = {0, 0, 0}) {
    object.SetLayer(GameLayers::Environment);
    object.SetTag(Tag(surface));
    auto& box = object.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetCenter(centre);
}

void Glow(MeshRenderer& renderer, Color glow) {
    Material& material = renderer.Material();
    material.EnableKeyword("_EMISSION");
    material.SetColor("_EmissionColor", glow);
}

}  // namespace

const char* Tag(Surface surface) {
    switch (surface) {
        case Surface::Gravel: return "Gravel";
        case Surface::Rock: return "Rock";
        case Surface::Metal: return "Metal";
        case Surface::Wood: return "Wood";
    }
    // A value outside the enum counts as gravel.
    return "Gravel";
}

SceneObject& Ground(Scene& scene, std::string name, float x0, float z0, float x1, float z1, Surface surface,
                    Color color) {
    SceneObject& ground = scene.AddObject(std::move(name));
    // The corners must be given low to high, or the size turns negative. From x0 = -5 to x1 = 15
    // the slab is 20 wide with its middle at 5.
    const Vector3 size{x1 - x0, 1, z1 - z0};
    // The slab is 1 thick and sunk by half of that, so its upper face lies at height 0.
    ground.SetLocalPosition({(x0 + x1) * 0.5f, -0.5f, (z0 + z1) * 0.5f});
    Shape(ground, Mesh::Cube(size), color);
    Solid(ground, surface, size);
    return ground;
}

SceneObject& Wall(Scene& scene, Vector3 a, Vector3 b, float height, float thickness, Surface surface, Color color) {
    SceneObject& wall = scene.AddObject("Wall");
    const Vector3 along = b - a;
    // Measured on the ground plane; a difference in height between the ends does not lengthen the
    // wall.
    const float length = std::sqrt(along.x * along.x + along.z * along.z);
    // Turns the wall's x axis onto the line from `a` to `b`. The sign is flipped because a
    // positive turn about y swings x towards negative z: a wall running along +z gets -90.
    const float turn = std::atan2(-along.z, along.x) * Math::Rad2Deg;
    wall.SetLocalPose((a + b) * 0.5f + Vector3{0, height * 0.5f, 0}, Math::Euler(0, turn, 0));
    // Reaches half a thickness beyond each end, so two walls that share a corner point close the
    // corner. A length of 6 at 0.4 thick becomes 6.4.
    const Vector3 size{length + thickness, height, thickness};
    Shape(wall, Mesh::Cube(size), color);
    Solid(wall, surface, size);
    // A darker cap line makes the wall's top read from above; posts, or planks on a wooden fence, break up its
    // faces so that it reads as built of what it sounds like.
    Part(wall, "Cap", Mesh::Cube({length + thickness + 0.1f, 0.12f, thickness + 0.1f}), {0, height * 0.5f, 0},
         color * 0.7f);
    if (surface == Surface::Wood) {
        const auto plank = Mesh::Cube({length + thickness, 0.05f, thickness + 0.04f});
        // Heights are counted from the foot and then shifted, as parts are placed from the wall's
        // middle. A fence 1.5 high has seams at 0.45 and 0.9, which are -0.3 and 0.15 in its own
        // space; the limit keeps them clear of the cap.
        for (float y = 0.45f; y < height - 0.2f; y += 0.45f)
            Part(wall, "Plank Seam", plank, {0, y - height * 0.5f, 0}, color * 0.75f);
    } else {
        const auto post = Mesh::Cube({0.3f, height, thickness + 0.16f});
        const float spacing = surface == Surface::Rock ? 2.2f : 3;
        // Only the points between the ends get a post. A length of 10 at a spacing of 3 gives 3
        // sections and posts at about -1.67 and 1.67; a wall shorter than two spacings gets none,
        // and the loop never divides by zero.
        const int posts = static_cast<int>(length / spacing);
        for (int i = 1; i < posts; ++i)
            Part(wall, "Post", post,
                 {-length * 0.5f + length * static_cast<float>(i) / static_cast<float>(posts), 0, 0},
                 color * (surface == Surface::Rock ? 0.85f : 0.78f));
    }
    return wall;
}

SceneObject& Block(Scene& scene, std::string name, Vector3 at, Vector3 size, float turn, Surface surface, Color color) {
    SceneObject& block = scene.AddObject(std::move(name));
    // `at` is the middle of the foot, so the block is raised by half its height: one 2 high,
    // placed at 0, has its centre at 1.
    block.SetLocalPose(at + Vector3{0, size.y * 0.5f, 0}, Math::Euler(0, turn, 0));
    Shape(block, Mesh::Cube(size), color);
    Solid(block, surface, size);
    return block;
}

SceneObject& Container(Scene& scene, Vector3 at, float turn, Color color) {
    const Vector3 size{6.1f, 2.6f, 2.44f};
    SceneObject& box = Block(scene, "Container", at, size, turn, Surface::Metal, color);
    static const auto rib = Mesh::Cube({0.12f, 2.5f, 2.5f});
    // Seven ribs from -2.7 to 2.7. They are 2.5 deep against the body's 2.44, so they stand 0.03
    // out of each long side, but they stay just below the roof.
    for (int i = 0; i < 7; ++i) Part(box, "Rib", rib, {-2.7f + 0.9f * static_cast<float>(i), 0, 0}, color * 0.78f);
    static const auto door = Mesh::Cube({0.08f, 2.3f, 2.2f});
    // The body ends at 3.05 and the door reaches 3.1, so it shows as a raised plate at that end.
    Part(box, "Doors", door, {3.06f, 0, 0}, color * 0.6f);
    return box;
}

SceneObject& Crate(Scene& scene, Vector3 at, float size, float turn) {
    SceneObject& crate = Block(scene, "Crate", at, {size, size, size}, turn, Surface::Wood, Palette::Crate);
    // Slightly wider than the crate, so the bands stand out from its faces instead of lying in the
    // same plane and flickering.
    const auto band = Mesh::Cube({size + 0.04f, size * 0.14f, size + 0.04f});
    Part(crate, "Band", band, {0, size * 0.3f, 0}, Palette::Crate * 0.7f);
    Part(crate, "Band", band, {0, -size * 0.3f, 0}, Palette::Crate * 0.7f);
    return crate;
}

SceneObject& Boulder(Scene& scene, Vector3 at, float size, float turn) {
    SceneObject& rock = scene.AddObject("Boulder");
    // The body is 0.75 of `size` high but its middle is raised by only 0.35, so it sinks a little:
    // at size 2 its underside lies 0.05 below the ground.
    rock.SetLocalPose(at + Vector3{0, size * 0.35f, 0}, Math::Euler(0, turn, 0));
    static const auto mesh = Mesh::Sphere(0.5f, 6);
    SceneObject& body = Part(rock, "Body", mesh, {0, 0, 0}, Color::Rgb(0x8a7d6b));
    // The scale goes on the part and not on the root, which would stretch the chip and the
    // collider with it.
    body.SetLocalScale({size, size * 0.75f, size * 0.9f});
    SceneObject& chip =
        Part(rock, "Chip", mesh, {size * 0.3f, size * 0.2f, size * 0.1f}, Color::Rgb(0x9c8f7a), Math::Euler(20, 40, 0));
    chip.SetLocalScale({size * 0.5f, size * 0.45f, size * 0.5f});
    Solid(rock, Surface::Rock, {size * 0.9f, size * 0.75f, size * 0.8f});
    return rock;
}

SceneObject& Spire(Scene& scene, Vector3 at, float size, float height, float turn) {
    SceneObject& spire = scene.AddObject("Rock Spire");
    spire.SetLocalPose(at, Math::Euler(0, turn, 0));
    static const auto mesh = Mesh::Sphere(0.5f, 6);
    // Ever smaller rocks on one another, each turned a little, so the outline reads as one broken column.
    const struct {
        // `base` and `tall` are shares of the spire's height and `width` a share of its size. At a
        // height of 10 the rocks span 0 to 4.2, 3 to 6.6, 5.6 to 8.6 and 7.8 to 10.4, so each one
        // sinks into the rock below and no gap shows.
        float base, width, tall, turn;
        std::uint32_t color;
    } rocks[] = {{0.0f, 1.15f, 0.42f, 0, 0x7d6b57},
                 {0.3f, 0.9f, 0.36f, 35, 0x8a7760},
                 {0.56f, 0.7f, 0.3f, 70, 0x7a6854},
                 {0.78f, 0.45f, 0.26f, 15, 0x9a876e}};
    for (const auto& r : rocks) {
        SceneObject& rock = Part(spire, "Rock", mesh, {0, height * (r.base + r.tall * 0.5f), 0}, Color::Rgb(r.color),
                                 Math::Euler(0, r.turn, 0));
        rock.SetLocalScale({size * r.width, height * r.tall, size * r.width * 0.9f});
    }
    // One box for the whole column: it is a little narrower than the lowest rock and wider than
    // the upper ones.
    Solid(spire, Surface::Rock, {size, height, size}, {0, height * 0.5f, 0});
    return spire;
}

SceneObject& Arrows(Scene& scene, Vector3 at, Color paint) {
    SceneObject& arrows = scene.AddObject("Arrows");
    // The strokes are 0.02 thick, so this lift leaves their undersides 0.002 above `at`, clear of
    // the ground's face.
    arrows.SetLocalPosition(at + Vector3{0, 0.012f, 0});
    static const auto stroke = Mesh::Cube({1.1f, 0.02f, 0.28f});
    for (int i = 0; i < 3; ++i) {
        const float z = static_cast<float>(i) * 1.1f;
        for (float side : {-1.0f, 1.0f}) {
            // The two halves turn opposite ways and meet in a tip towards +z. Each chevron is
            // brighter than the one before, at 0.8, 0.9 and then the full paint, which leads the
            // eye the same way.
            SceneObject& half = Part(arrows, "Chevron", stroke, {side * 0.37f, 0, z}, paint * (0.8f + 0.1f * i),
                                     Math::Euler(0, side * 40, 0));
            // Paint lies flat, so it should throw no shadow.
            half.GetComponent<MeshRenderer>()->castShadows = false;
        }
    }
    return arrows;
}

SceneObject& LogPile(Scene& scene, Vector3 at, float length, float turn) {
    SceneObject& pile = scene.AddObject("Log Pile");
    pile.SetLocalPose(at, Math::Euler(0, turn, 0));
    const auto log = Mesh::Cylinder(0.4f, length, 10);
    // Cylinders stand along y; this lays them along x.
    const Quaternion lying = Math::Euler(0, 0, 90);
    const Color bark = Color::Rgb(0x7a5233);
    // Logs of radius 0.4 rest on the ground at that height, and 0.82 between them leaves a slit of
    // 0.02.
    for (float z : {-0.82f, 0.0f, 0.82f}) Part(pile, "Log", log, {0, 0.4f, z}, bark, lying);
    // The upper two lie over the gaps. Their centres are about 0.81 from those below, just over
    // two radii, so the logs nearly touch without cutting into each other.
    for (float z : {-0.41f, 0.41f}) Part(pile, "Log", log, {0, 1.1f, z}, bark * 1.1f, lying);
    Solid(pile, Surface::Wood, {length, 1.5f, 2.5f}, {0, 0.75f, 0});
    return pile;
}

SceneObject& Gate(Scene& scene, std::string name, Vector3 at, float width) {
    SceneObject& gate = scene.AddObject(std::move(name));
    gate.SetLocalPosition(at);
    // Set up by hand and not through Solid, which would put the gate on the Environment layer.
    gate.SetLayer(GameLayers::PlayerOnlyCollision);
    gate.SetTag(Tag(Surface::Metal));
    auto& box = gate.AddComponent<BoxCollider>();
    box.SetSize({width, 2.4f, 0.5f});
    box.SetCenter({0, 1.2f, 0});
    static const auto post = Mesh::Cube({0.35f, 2.6f, 0.35f});
    for (float side : {-1.0f, 1.0f}) Part(gate, "Post", post, {side * width * 0.5f, 1.3f, 0}, Palette::Metal);
    // Hazard stripes: blocks of warning yellow and near-black along two bars.
    const int stripes = static_cast<int>(width / 0.6f);
    const auto stripe = Mesh::Cube({width / static_cast<float>(stripes), 0.35f, 0.2f});
    for (float y : {0.8f, 1.7f})
        for (int i = 0; i < stripes; ++i) {
            // The middle of each stripe: for that gate the first is at about -1.67 and the last at
            // 1.67.
            const float x = -width * 0.5f + (static_cast<float>(i) + 0.5f) * width / static_cast<float>(stripes);
            Part(gate, "Stripe", stripe, {x, y, 0}, i % 2 ? Color::Rgb(0x22252c) : Color::Rgb(0xf2c230));
        }
    static const auto lamp = Mesh::Sphere(0.22f, 10);
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& light = Part(gate, "Lamp", lamp, {side * width * 0.5f, 2.7f, 0}, Palette::Danger);
        // Each lamp has its own material from Shape, so the glow stays off the posts and stripes.
        Glow(*light.GetComponent<MeshRenderer>(), Palette::Danger * 2.5f);
    }
    return gate;
}

SceneObject& Pine(Scene& scene, Vector3 at, float height) {
    SceneObject& pine = scene.AddObject("Pine");
    pine.SetLocalPosition(at);
    static const auto trunk = Mesh::Cylinder(0.18f, 1, 6);
    SceneObject& stem = Part(pine, "Trunk", trunk, {0, height * 0.15f, 0}, Color::Rgb(0x5b4030));
    // The mesh is 1 high, so the scale sets the length: 0.3 of the tree, centred at 0.15, which
    // puts its foot on the ground. The tree has no collider.
    stem.SetLocalScale({1, height * 0.3f, 1});
    static const auto tier = Mesh::Cylinder(0.5f, 1, 7);
    const Color needles = Color::Rgb(0x2f6b45);
    for (int i = 0; i < 3; ++i) {
        const float t = static_cast<float>(i);
        SceneObject& crown = Part(pine, "Crown", tier, {0, height * (0.35f + 0.22f * t), 0}, needles * (1 + 0.08f * t),
                                  Math::Euler(0, 25 * t, 0));
        // For a height of 10 the tiers are 5.5, 4 and 2.5 wide, with centres at 3.5, 5.7 and 7.9.
        // Each is 2.4 tall, so neighbours overlap by 0.2 and the tip ends at 9.1.
        const float width = height * (0.55f - 0.15f * t);
        crown.SetLocalScale({width, height * 0.24f, width});
    }
    return pine;
}

SceneObject& ExitArch(Scene& scene, Vector3 at, float width, Color glow) {
    SceneObject& arch = scene.AddObject("Exit Arch");
    arch.SetLocalPosition(at);
    constexpr float Height = 3.4f;
    static const auto post = Mesh::Cube({0.4f, Height, 0.4f});
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& upright = Part(arch, "Post", post, {side * width * 0.5f, Height * 0.5f, 0}, Palette::Metal);
        // Each post has its own box, which leaves the way between them open; a single box on the
        // arch would block it.
        Solid(upright, Surface::Metal, {0.4f, Height, 0.4f});
    }
    SceneObject& lintel = Part(arch, "Lintel", Mesh::Cube({width + 0.4f, 0.45f, 0.45f}), {0, Height, 0}, glow);
    // The pulse writes the lintel's emission itself, so no call to Glow is needed.
    auto& pulse = lintel.AddComponent<GlowPulse>();
    pulse.glow = glow;
    pulse.low = 0.6f;
    pulse.high = 1.4f;
    // Chevrons on the lintel's face point down at the pad.
    static const auto stroke = Mesh::Cube({0.5f, 0.12f, 0.05f});
    // The halves tilt in opposite directions, with their inner ends low, and sit on the side that
    // faces -z.
    for (float side : {-1.0f, 1.0f})
        for (float x : {-1.2f, 0.0f, 1.2f})
            Part(arch, "Mark", stroke, {x + side * 0.17f, Height, -0.25f}, Palette::Night,
                 Math::Euler(0, 0, side * 35));
    return arch;
}

SceneObject& Beacon(Scene& scene, Vector3 at, Color glow) {
    SceneObject& beacon = scene.AddObject("Beacon");
    beacon.SetLocalPosition(at);
    static const auto mast = Mesh::Cylinder(0.25f, 7, 12);
    Part(beacon, "Mast", mast, {0, 3.5f, 0}, Palette::Metal);
    static const auto lamp = Mesh::Sphere(0.4f, 12);
    // The lamp reaches from 6.7 to 7.5, so it swallows the top of the mast, which ends at 7.
    SceneObject& top = Part(beacon, "Lamp", lamp, {0, 7.1f, 0}, glow);
    auto& pulse = top.AddComponent<GlowPulse>();
    pulse.glow = glow;
    pulse.low = 0.5f;
    pulse.high = 1.6f;
    return beacon;
}

}  // namespace Content::LevelKit
