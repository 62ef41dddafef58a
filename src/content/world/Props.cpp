#include "content/world/Props.h"

#include "content/ui/Palette.h"
#include "content/world/GlowPulse.h"

namespace Content::Props {

namespace {
MeshRenderer& Shape(SceneObject& object, std::shared_ptr<Mesh> mesh, Color color) {
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.sharedMaterial = std::make_shared<Material>(color);
    return renderer;
}
}  // namespace

MeshRenderer& Floor(Scene& scene, Vector2 size) {
    return Shape(scene.AddObject("Floor"), Mesh::Plane(size), Palette::Floor);
}

MeshRenderer& Crate(Scene& scene, Vector3 at, float size, float turn) {
    static const auto mesh = Mesh::Cube();
    SceneObject& object = scene.AddObject("Crate");
    object.SetLocalPose(at + Vector3{0, size * 0.5f, 0}, Math::Euler(0, turn, 0));
    object.SetLocalScale(Vector3{size, size, size});
    return Shape(object, mesh, Palette::Crate);
}

MeshRenderer& Pillar(Scene& scene, Vector3 at, Color glow) {
    static const auto column = Mesh::Cylinder(0.5f, 1, 20);
    static const auto band = Mesh::Cylinder(0.55f, 0.18f, 20);
    SceneObject& object = scene.AddObject("Pillar");
    object.SetLocalPosition(at + Vector3{0, 2, 0});
    object.SetLocalScale(Vector3{1, 4, 1});
    MeshRenderer& renderer = Shape(object, column, Palette::Concrete);
    SceneObject& ring = object.AddChild("Glow");
    ring.SetLocalPosition({0, 0.2f, 0});
    ring.SetLocalScale({1, 0.25f, 1});
    Material& light = Shape(ring, band, Palette::Metal).Material();
    light.EnableKeyword("_EMISSION");
    light.SetColor("_EmissionColor", glow * 2.5f);
    static const auto orb = Mesh::Sphere(0.5f, 16);
    SceneObject& lamp = object.AddChild("Lamp");
    lamp.SetLocalPosition({0, 0.56f, 0});
    lamp.SetLocalScale({0.6f, 0.15f, 0.6f});
    Material& lampLight = Shape(lamp, orb, glow).Material();
    lampLight.EnableKeyword("_EMISSION");
    lampLight.SetColor("_EmissionColor", glow * 1.5f);
    return renderer;
}

MeshRenderer& ExitPad(Scene& scene, Vector3 at) {
    static const auto mesh = Mesh::Cylinder(2.2f, 0.08f, 32);
    SceneObject& object = scene.AddObject("Exit Pad");
    object.SetLocalPosition(at + Vector3{0, 0.04f, 0});
    MeshRenderer& renderer = Shape(object, mesh, Palette::Teal * 0.25f);
    auto& pulse = object.AddComponent<GlowPulse>();
    pulse.glow = Palette::Teal;
    pulse.low = 0.35f;
    pulse.high = 1.1f;
    return renderer;
}

Light& Sun(Scene& scene, Vector3 angles) {
    SceneObject& object = scene.AddObject("Sun");
    object.SetLocalRotation(Math::Euler(angles));
    auto& light = object.AddComponent<Light>();
    light.type = Light::Type::Directional;
    light.color = Color::Rgb(0xfff1dc);
    light.intensity = 1.1f;
    light.shadows = true;
    return light;
}

}  // namespace Content::Props
