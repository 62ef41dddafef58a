#include "content/scenes/MainMenu.h"

#include "core/flow/GameManager.h"
#include "progression/save/CloudSaveManager.h"
#include "progression/save/CloudSaveMirror.h"
#include "progression/save/PlayGamesAuthenticator.h"

namespace Content {

namespace {

/// The save manager with its cloud mirror; both are kept across loads from the first visit on.
void SaveServices(Scene& scene) {
    auto& object = scene.AddObject("CloudSaveManager");
    object.AddComponent<CloudSaveManager>();
    object.AddComponent<CloudSaveMirror>();
}

/// Signs in at every visit, which loads the saved game.
void SignIn(Scene& scene) { scene.AddObject("PlayGamesAuthenticator").AddComponent<PlayGamesAuthenticator>(); }

}  // namespace

void BuildMainMenu(Scene& scene) {
    scene.AddObject("GameManager").AddComponent<Managers::GameManager>();
    SaveServices(scene);
    SignIn(scene);
}

}  // namespace Content
