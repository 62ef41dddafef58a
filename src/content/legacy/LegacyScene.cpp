#include "content/legacy/LegacyScene.h"

#include "content/legacy/LegacyTemplates.h"
#include "content/ui/Palette.h"
#include "engine/render/Renderers.h"
#include "engine/scene/SceneObject.h"

namespace Content::Legacy {

namespace {

/// The ground: a slab whose top lies at height 0.
void Ground(Scene& scene, Vector3 centre, Vector2 size) {
    SceneObject& slab = Wall(scene, centre + Vector3{0, -1.5f, 0}, {size.x, 3, size.y});
    slab.SetName("Ground");
    slab.GetComponent<MeshRenderer>()->sharedMaterial = std::make_shared<Material>(Palette::Floor);
}

}  // namespace

void BuildArena(Scene& scene) {
    NameLayers();
    InputAndView(scene);
    Ground(scene, {0, 0, 40}, {40, 110});
    Wall(scene, {-20.5f, 1.5f, 40}, {1, 3, 110});
    Wall(scene, {20.5f, 1.5f, 40}, {1, 3, 110});
    Wall(scene, {0, 1.5f, -15.5f}, {42, 3, 1});

    SceneObject& player = scene.AddObject("Player one");
    Player().Build(player);
    FollowCamera(scene, player);
    Hud(scene, player);
}

std::vector<SceneDefinition> BuildList() { return {{"Legacy Arena", BuildArena}}; }

}  // namespace Content::Legacy
