/*
 * Builds scenery and signs by adding objects to the given scene and hanging renderers, a canvas or
 * a light on them. The functions keep no list of what they make: the scene holds the objects, and
 * most functions return the main component so the caller can adjust it. Meshes of fixed size are
 * function statics shared between calls, while materials are made per call.
 */
#include "content/world/Props.h"

#include <array>

#include "content/ui/Palette.h"
#include "content/ui/Styles.h"
#include "content/world/GlowPulse.h"
#include "core/input/LookAtCamera.h"
#include "engine/ui/Canvas.h"

namespace Content::Props {

namespace {
// Gives the object a material of its own, so changing that colour later leaves other objects alone
// even where the mesh is shared.
MeshRenderer& Shape(SceneObject& object, std::shared_ptr<Mesh> mesh, Color color) {
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.sharedMaterial = std::make_shared<Material>(color);
    return renderer;
}
}  // namespace

MeshRenderer& Field(Scene& scene, Vector3 at, Vector2 size) {
    SceneObject& field = scene.AddObject("Field");
    // Sunk by 0.03 so that it does not flicker against ground whose top lies at the same height.
    field.SetLocalPosition(at + Vector3{0, -0.03f, 0});
    MeshRenderer& renderer = Shape(field, Mesh::Plane(size), Palette::Grass);
    renderer.castShadows = false;
    return renderer;
}

void Pebbles(Scene& scene, Vector2 from, Vector2 to, Color color, int count, std::uint32_t seed) {
    SceneObject& stones = scene.AddObject("Pebbles");
    // Steps a linear congruential generator whose unsigned arithmetic wraps by definition, so a
    // seed gives the same numbers on any machine. The top 24 bits fit a float exactly and keep the
    // result below 1. Seed 1 steps to 1015568748, which yields about 0.236.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    static const auto pebble = Mesh::Cube({0.22f, 0.05f, 0.16f});
    // Two materials serve all stones of the call, one darker and one lighter than the colour asked
    // for.
    const auto shades =
        std::array{std::make_shared<Material>(color * 0.86f), std::make_shared<Material>(color * 1.12f)};
    for (int i = 0; i < count; ++i) {
        SceneObject& stone = stones.AddChild("Pebble");
        // Keeps stone centres half a unit inside the corners: from 0 to 10 they fall between 0.5
        // and 9.5, and a draw of 0.236 gives about 2.63. Each stone takes five draws in a fixed
        // order (x, z, size, turn, shade), so adding or moving one changes the whole layout for a
        // seed.
        const float x = from.x + 0.5f + next() * (to.x - from.x - 1), z = from.y + 0.5f + next() * (to.y - from.y - 1);
        const float size = 0.5f + next() * 0.7f;
        stone.SetLocalPose({x, 0.015f, z}, Math::Euler(0, next() * 180, 0));
        stone.SetLocalScale({size, 1, size});
        auto& renderer = stone.AddComponent<MeshRenderer>();
        renderer.mesh = pebble;
        renderer.sharedMaterial = shades[next() < 0.5f ? 0 : 1];
        renderer.castShadows = false;
    }
}

MeshRenderer& ExitPad(Scene& scene, Vector3 at) {
    static const auto mesh = Mesh::Cylinder(2.2f, 0.08f, 32);
    SceneObject& object = scene.AddObject("Exit Pad");
    // Raised by half of the cylinder's 0.08, so the pad rests on `at` instead of sinking into it.
    object.SetLocalPosition(at + Vector3{0, 0.04f, 0});
    MeshRenderer& renderer = Shape(object, mesh, Palette::Teal * 0.25f);
    auto& pulse = object.AddComponent<GlowPulse>();
    pulse.glow = Palette::Teal;
    pulse.low = 0.35f;
    pulse.high = 1.1f;
    return renderer;
}

SceneObject& ExitSign(Scene& scene, Vector3 at) {
    using namespace Styles;
    constexpr Vector2 Size{250, 104};
    SceneObject& sign = scene.AddObject("Exit Sign");
    sign.SetLocalPosition(at);
    auto& canvas = sign.AddComponent<Canvas>();
    canvas.renderMode = Canvas::Mode::World;
    canvas.worldSize = Size;
    // At 0.01 world units per canvas unit, the 250 by 104 board measures 2.5 by 1.04 in the world.
    canvas.worldUnitsPerUnit = 0.01f;
    Image& board = Panel(sign, "Board", {0.5f, 0.5f}, Size, {0, 0}, Palette::Night.WithAlpha(0.88f), 26);
    Image& rim = Panel(board.Object(), "Rim", {0.5f, 0.5f}, Size, {0, 0}, Palette::Teal, 26);
    rim.outline = 7;
    Label& word = Text(board.Object(), "EXIT", 78, Palette::Teal);
    word.wrap = false;
    // A world canvas is read looking along its forward, so the board turns that away from the camera.
    sign.AddComponent<General::LookAtCamera>().invertDirection = true;
    return sign;
}

Light& Sun(Scene& scene, Vector3 angles) {
    SceneObject& object = scene.AddObject("Sun");
    object.SetLocalRotation(Math::Euler(angles));
    auto& light = object.AddComponent<Light>();
    light.type = Light::Type::Directional;
    // A warm afternoon sun; what it leaves in shade takes the cool blue of the sky, and a little of the
    // ground's warmth from below.
    light.color = Color::Rgb(0xffe0b0);
    light.intensity = 1.0f;
    light.shadows = true;
    light.skyAmbient = Color::Rgb(0x6f85ad);
    light.groundAmbient = Color::Rgb(0x6a5a48);
    return light;
}

}  // namespace Content::Props
