#include "content/Scenes.h"

#include "content/scenes/MainMenu.h"

namespace Content {

std::vector<SceneDefinition> BuildList() { return {{"Main Menu", BuildMainMenu}}; }

}  // namespace Content
