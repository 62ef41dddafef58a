#include "session/hud/HUDManager.h"

#include "characters/hub/CharacterBasic.h"
#include "engine/base/Instance.h"
#include "engine/base/Log.h"
#include "engine/scene/Application.h"

namespace UI::PlayerHUD {

Ref<HUDManager> HUDManager::Instance() { return InstanceSlot<HUDManager>(); }

void HUDManager::OnCreate() {
    // The manager of an earlier level ended with its scene, so its slot reads as empty here.
    if (!ClaimInstance(*this)) return;
}

void HUDManager::SetMainCharacterBasic(Character::CharacterBasic* character) {
    // Stored first: every widget of the copy reads it in its own creation step.
    _mainCharacterBasic = character;
    if (!inGameUITemplate || !safeArea)
        Log::Error("[HUDManager] The in-game UI template or the safe area is not assigned in the HUDManager.");
    else
        Instantiate(inGameUITemplate, safeArea.Get());
    OnInitialized.Raise();
}

}  // namespace UI::PlayerHUD
