#include "content/scenes/MainMenu.h"

#include "core/flow/GameManager.h"

namespace Content {

void BuildMainMenu(Scene& scene) { scene.AddObject("GameManager").AddComponent<Managers::GameManager>(); }

}  // namespace Content
