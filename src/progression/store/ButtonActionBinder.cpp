/*
 * Gives a button a press animation and ties its click to one action chosen by `method`. Creation
 * turns that choice into a member function once, and a click then runs it directly. The purchase
 * actions share one order: find the save manager, check the diamonds, hand over the goods, then
 * spend the diamonds. Managers are looked up at the moment of use; a missing one makes the action
 * do nothing, except that quitting falls back to the application itself.
 */
#include "progression/store/ButtonActionBinder.h"

#include <stdexcept>

#include "characters/health/HealthSystem.h"
#include "characters/hub/CharacterBasic.h"
#include "core/audio/AudioManager.h"
#include "core/flow/GameManager.h"
#include "core/ui/PopupMessageManager.h"
#include "core/ui/PopupWindow.h"
#include "engine/base/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/TransformTweens.h"
#include "engine/ui/Controls.h"
#include "progression/ads/InterstitialAdsManager.h"
#include "progression/economy/Saturating.h"
#include "progression/save/CloudSaveManager.h"
#include "session/hud/HUDManager.h"

namespace General {

namespace {

// Without a toast manager the text is dropped, and the caller goes on as usual.
void Toast(const std::string& text) {
    if (auto toasts = UI::PopupMessageManager::Instance()) toasts->ShowPopupMessage(text);
}

/// Whether the save manager holds `cost` diamonds; says so on a toast when it does not.
bool CanPay(CloudSaveManager& save, std::int64_t cost) {
    if (save.HasEnoughDiamonds(cost)) return true;
    Toast("Not Enough Diamonds! ");
    return false;
}

}  // namespace

void ButtonActionBinder::OnCreate() {
    _button = GetComponent<Button>();
    // Full size stands in as the rest scale until a press measures the object's own.
    _originalScale = {1, 1, 1};
    _button->OnPointerDown.Add(this, &ButtonActionBinder::OnPointerDown);
    _button->OnPointerUp.Add(this, &ButtonActionBinder::OnPointerUp);

    void (ButtonActionBinder::*action)() = nullptr;
    switch (method) {
        // Returns after the pointer handlers are connected, so a button with no action still
        // animates when pressed.
        case Methods::None: Log::Warning("[ButtonEvents] No method assigned to button on {}", Object().Name()); return;
        case Methods::QuitApplication: action = &ButtonActionBinder::QuitApplication; break;
        case Methods::ButtonClickSound: action = &ButtonActionBinder::ButtonClickSound; break;
        case Methods::InterstitialAd: action = &ButtonActionBinder::PlayInterstitialAd; break;
        case Methods::ShowMaintenancePopup: action = &ButtonActionBinder::ShowMaintenancePopup; break;
        case Methods::SpendDiamondsForEnergy: action = &ButtonActionBinder::SpendDiamondsForEnergy; break;
        case Methods::SpendDiamondsFor1500Coins: action = &ButtonActionBinder::SpendDiamondsFor1500Coins; break;
        case Methods::SpendDiamondsFor4000Coins: action = &ButtonActionBinder::SpendDiamondsFor4000Coins; break;
        case Methods::SpendDiamondsFor12000Coins: action = &ButtonActionBinder::SpendDiamondsFor12000Coins; break;
        case Methods::SpendDiamondsFor25000Coins: action = &ButtonActionBinder::SpendDiamondsFor25000Coins; break;
        case Methods::SpendDiamondsFor60000Coins: action = &ButtonActionBinder::SpendDiamondsFor60000Coins; break;
    }
    // A value outside the listed methods leaves the pointer null. Throwing reports it at creation,
    // where otherwise the button would have no working action.
    if (!action) throw std::out_of_range("method: Unhandled method type");
    _button->onClick.Add(this, action);
}

void ButtonActionBinder::OnDestroy() {
    if (_button) {
        // Drops whatever this object had connected, so the chosen action does not have to be
        // remembered.
        _button->onClick.RemoveAll(this);
        _button->OnPointerDown.RemoveAll(this);
        _button->OnPointerUp.RemoveAll(this);
    }
    // The tween scales this object, so it must not run on after the component is gone.
    _currentTween.Kill();
}

// The press and the release.

void ButtonActionBinder::OnPointerDown() {
    // A second press before the release is ignored, so the shrunken size is not measured as the
    // rest scale.
    if (!_button || !_button->Interactable() || _isPressed) return;
    // While a tween of our own runs the scale is passing through, not at rest: keep the rest scale we have.
    const Vector3 scale = Object().LocalScale();
    // The dot product is the squared length, so a nearly collapsed object is not taken as being at
    // rest: a uniform scale of 0.01 gives 0.0003 and is refused, while 0.02 gives 0.0012 and is
    // accepted.
    if (!_currentTween.IsActive() && glm::dot(scale, scale) > 0.001f) _originalScale = scale;
    _isPressed = true;
    _currentTween.Kill();
    _currentTween = Tween::LocalScale(Object(), _originalScale * pressScale, pressDuration).SetEase(Ease::OutQuad);
}

void ButtonActionBinder::OnPointerUp() {
    // Interactable is not tested here, so a button that is disabled while held down still returns
    // to its rest scale.
    if (!_button || !_isPressed) return;
    _isPressed = false;
    _currentTween.Kill();
    _currentTween = Tween::LocalScale(Object(), _originalScale, releaseDuration).SetEase(Ease::OutBack);
}

// The actions.

void ButtonActionBinder::QuitApplication() {
    if (auto game = Managers::GameManager::Instance())
        game->QuitApplication();
    else
        Application::Current().Quit();
}

void ButtonActionBinder::ButtonClickSound() {
    if (auto audio = Managers::AudioManager::Instance())
        audio->PlaySfx(Managers::SoundType::ButtonClick, nullptr, 1.0f);
}

void ButtonActionBinder::PlayInterstitialAd() {
    if (auto ads = InterstitialAdsManager::Instance()) ads->TryShowInterstitialAd();
}

void ButtonActionBinder::ShowMaintenancePopup() {
    if (auto windows = UI::PopupWindowMessageManager::Instance())
        windows->ShowPopupWindow("Under Maintenance",
                                 "This feature is currently under maintenance. Please check back later.");
}

void ButtonActionBinder::SpendDiamondsForEnergy() {
    auto save = CloudSaveManager::Instance();
    if (!save) return;
    // A full meter has nothing to sell: the diamonds stay where they are.
    if (save->GetCurrentEnergy() >= save->GetMaxEnergy()) {
        Toast("Energy Full!");
        return;
    }
    const std::int64_t cost = save->GetRefillEnergyCostInDiamonds();
    if (!CanPay(*save, cost)) return;
    // Adds exactly what is missing: with 12 left of a maximum of 30, that is 18. The check above
    // guarantees that the amount is positive.
    save->AddEnergy(save->GetMaxEnergy() - save->GetCurrentEnergy());
    save->SpendDiamonds(cost);
}

void ButtonActionBinder::BuyCoins(std::int64_t diamonds, std::int64_t coins) {
    auto save = CloudSaveManager::Instance();
    // When the diamonds do not cover the price, CanPay has already shown the toast and nothing
    // changes.
    if (!save || !CanPay(*save, diamonds)) return;
    save->AddMoneyToBalance(coins);
    save->SpendDiamonds(diamonds);
}

void ButtonActionBinder::SpendDiamondsForBonusCoins() {
    auto save = CloudSaveManager::Instance();
    const std::int64_t cost = CloudSaveManager::BonusCoinsCostInDiamonds;
    // Checks the balance directly and not through CanPay, so a player who is short of diamonds
    // sees no toast from here.
    if (!save || !save->HasEnoughDiamonds(cost)) return;
    // Adds three times the session's earnings, so 500 earned brings 1500 more. The saturating
    // product holds at the type's limit where a plain one would overflow.
    save->AddMoneyToBalance(Saturating::Multiply<std::int64_t>(save->GetSessionEarnings(), 3));
    save->SpendDiamonds(cost);
}

void ButtonActionBinder::SpendDiamondsForRevive() {
    auto save = CloudSaveManager::Instance();
    // Each link from the HUD to the character to its health can be missing, and a gap anywhere
    // leaves `health` null.
    auto hud = UI::PlayerHUD::HUDManager::Instance();
    ::Character::CharacterBasic* character = hud ? hud->MainCharacterBasic() : nullptr;
    ::Character::HealthSystem* health = character ? character->HealthSystem() : nullptr;
    // Outside a level there is no one to revive, and a player who is up needs no revive: nothing is charged.
    if (!save || !health || !health->NetworkIsDead()) return;
    // Read once, so the amount checked and the amount spent are the same.
    const std::int64_t cost = save->GetReviveCostInDiamonds();
    if (!CanPay(*save, cost)) return;
    health->RequestReviveServerRpc(1.0f);
    save->SpendDiamonds(cost);
}

}  // namespace General
