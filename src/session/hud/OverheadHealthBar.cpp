/*
 * Keeps a name and health display hanging over one character. Initialize stores the character and
 * its health component and follows the name, the first frame subscribes to health, and each late
 * frame copies the position and the camera's rotation. Initialize has to run before the first
 * frame, because the health subscription is made there only if the component is already known.
 * OnDestroy drops both subscriptions.
 */
#include "session/hud/OverheadHealthBar.h"

#include "characters/health/HealthSystem.h"
#include "characters/hub/CharacterBasic.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "session/network/NetworkString.h"

namespace UI {

using Network::NetworkString;

void OverheadHealthBar::Initialize(Character::CharacterBasic* characterBasic) {
    _characterBasic = characterBasic;
    if (!healthBarCanvas) Log::Error("[OverheadHealthBar] Health Bar Canvas is not assigned.");
    if (!healthBarForegroundImage) Log::Error("[OverheadHealthBar] Health Bar Fill Image is not assigned.");
    if (!characterBasic) {
        Log::Error("[OverheadHealthBar] Character reference is not assigned.");
        return;
    }
    // Tells a bar whose character has since gone from one that never had a character:
    // _characterBasic is null in both cases, but only the first destroys itself in OnLateFrame.
    _bound = true;
    _healthSystem = characterBasic->GetComponent<Character::HealthSystem>();
    if (!_healthSystem) Log::Error("[OverheadHealthBar] No HealthSystem component found on the character.");
    if (!playerNameText) Log::Error("[OverheadHealthBar] Player Name Text is not assigned.");

    characterBasic->networkPlayerName.OnValueChanged.Add(
        this, [this](const NetworkString&, const NetworkString& name) { ShowName(name.ToString()); });
    // The event reports later changes only, so a name that is already set has to be shown here.
    ShowName(characterBasic->PlayerName());
}

void OverheadHealthBar::ShowName(const std::string& name) {
    // An empty name (not yet published) never blanks the one shown.
    if (!playerNameText || name.empty()) return;
    playerNameText->SetText(name);
    Log::Info("[OverheadHealthBar] Updated player name to: {}", name);
}

void OverheadHealthBar::ShowHealth() {
    if (!_healthSystem || !healthBarForegroundImage) return;
    // The casts keep whole-number health from dividing down to 0: 50 of 200 fills 0.25 of the
    // image.
    healthBarForegroundImage->fillAmount = static_cast<float>(_healthSystem->NetworkCurrentHealth()) /
                                           static_cast<float>(_healthSystem->NetworkMaxHealth());
}

void OverheadHealthBar::OnFirstFrame() {
    if (_healthSystem) {
        _healthSystem->OnHealthChanged.Add(this, &OverheadHealthBar::ShowHealth);
        ShowHealth();
    }
    _mainCamera = Camera::Main();
}

void OverheadHealthBar::OnLateFrame() {
    if (!_characterBasic) {
        // The character left the level (its player quit): the bar goes with it.
        if (_bound) Destroy(Object());
        return;
    }
    // The offset is added along world axes and does not turn with the character: one at (3, 0, 5)
    // with the default offset puts the bar at (3, 2, 5).
    Object().SetPosition(_characterBasic->Object().Position() + offset);
    if (_mainCamera) Object().SetRotation(_mainCamera->Object().Rotation());
}

void OverheadHealthBar::OnDestroy() {
    if (_healthSystem) _healthSystem->OnHealthChanged.RemoveAll(this);
    if (_characterBasic) _characterBasic->networkPlayerName.OnValueChanged.RemoveAll(this);
}

}  // namespace UI
