/*
 * Pairs each scene's name with the function that fills it.
 */
#include "content/Scenes.h"

#include "content/characters/CharacterTemplates.h"
#include "content/levels/Level1.h"
#include "content/scenes/MainMenu.h"

namespace Content {

std::vector<SceneDefinition> BuildList() {
    const LevelCast cast{Characters::PlayerCharacter(), Characters::Walker(), Characters::Runner(),
                         Characters::Exploder()};
    // The cast is captured by value because the local is gone once this returns.
    return {{"Main Menu", BuildMainMenu}, {"Level 1", [cast](Scene& scene) { BuildLevel1(scene, cast); }}};
}

}  // namespace Content
