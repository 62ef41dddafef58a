/*
 * Widgets of the in-game interface, each tied to the local player's character. BaseHUD looks up
 * the character and its components on creation, and the widgets then follow them in two ways: some
 * subscribe to events while enabled, others poll every frame. A widget without a character stays
 * idle, since each use checks its reference first. The second-chance offer goes further: it
 * listens for the death of all players, runs a timed panel as a routine and lets the player pay
 * for a revive.
 */
#include "session/hud/HUDWidgets.h"

#include <cmath>
#include <string>

#include "characters/health/HealthSystem.h"
#include "characters/health/RevivalSystem.h"
#include "characters/hub/CharacterAbilityPoints.h"
#include "characters/hub/CharacterBasic.h"
#include "characters/states/LocomotionStates.h"
#include "core/flow/GameManager.h"
#include "core/ui/PopupMessageManager.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/ui/Controls.h"
#include "progression/save/CloudSaveManager.h"
#include "session/hud/HUDManager.h"

namespace UI::PlayerHUD {

namespace {

// A full charge is yellow, the one that is filling white.
constexpr Color PipReady{1, 0.92156863f, 0.015686275f, 1};
constexpr Color PipCharging = Color::White();
constexpr Color Unavailable{0.5f, 0.5f, 0.5f, 1};

void SetButton(Ref<Button>& button, Ref<Image>& background, bool available) {
    if (button) button->interactable = available;
    if (background) background->color = available ? Color::White() : Unavailable;
}

// The fill goes to the button's target graphic, and only if that is an Image; any other graphic is
// left alone.
void SetFillOf(Ref<Button>& button, float value) {
    if (!button || !button->targetGraphic) return;
    if (auto* image = dynamic_cast<Image*>(button->targetGraphic.Get())) image->fillAmount = value;
}

// A null state gives false, because dynamic_cast of a null pointer is null. DashButton relies on
// this when there is no character.
bool IsRunning(Character::States::IState* state) {
    return dynamic_cast<Character::States::RunState*>(state) != nullptr;
}
bool IsWalking(Character::States::IState* state) {
    return dynamic_cast<Character::States::WalkState*>(state) != nullptr;
}

}  // namespace

// HUDManager stores the character before it builds the interface, so it can be read here already.
// The references must be set before OnEnable, where the widgets use them to subscribe.
void BaseHUD::OnCreate() {
    auto manager = HUDManager::Instance();
    MainCharacterBasic = manager ? manager->MainCharacterBasic() : nullptr;
    if (!MainCharacterBasic) return;
    HealthSystem = MainCharacterBasic->GetComponent<Character::HealthSystem>();
    CharacterAbilityPoints = MainCharacterBasic->GetComponent<Character::CharacterAbilityPoints>();
}

void AkimboButton::OnEnable() {
    if (!CharacterAbilityPoints) return;
    CharacterAbilityPoints->OnAkimboAbilityPointsChanged.Add(this, &AkimboButton::SetFill);
    CharacterAbilityPoints->OnAkimboAbilityReady.Add(this, [this] { SetAvailable(true); });
    CharacterAbilityPoints->OnAkimboAbilityDepleted.Add(this, [this] { SetAvailable(false); });
    CharacterAbilityPoints->OnAkimboAbilityUsed.Add(this, [this] { SetAvailable(false); });
}

// Mirrors OnEnable event by event. A handler added there but not removed here would be registered
// twice after the widget is hidden and shown again.
void AkimboButton::OnDisable() {
    if (!CharacterAbilityPoints) return;
    CharacterAbilityPoints->OnAkimboAbilityPointsChanged.RemoveAll(this);
    CharacterAbilityPoints->OnAkimboAbilityReady.RemoveAll(this);
    CharacterAbilityPoints->OnAkimboAbilityDepleted.RemoveAll(this);
    CharacterAbilityPoints->OnAkimboAbilityUsed.RemoveAll(this);
}

// The events tell only of changes, so the starting meter is read once. At 0.6 the icon is filled
// to 0.6 and the button stays unavailable; from 1 on it can be pressed.
void AkimboButton::OnFirstFrame() {
    if (!CharacterAbilityPoints) return;
    const float meter = CharacterAbilityPoints->AkimboAbilityLevel();
    SetAvailable(meter >= 1);
    SetFill(meter);
}

void AkimboButton::SetFill(float value) { SetFillOf(akimboButtonIcon, value); }
void AkimboButton::SetAvailable(bool available) { SetButton(akimboButtonIcon, akimboButtonBackground, available); }

void SpecialAttackButton::OnEnable() {
    if (MainCharacterBasic) MainCharacterBasic->OnStateChanged.Add(this, &SpecialAttackButton::CheckState);
    if (!CharacterAbilityPoints) return;
    CharacterAbilityPoints->OnSpecialAttackAbilityReady.Add(this, [this] { SetAvailable(true); });
    CharacterAbilityPoints->OnSpecialAttackAbilityUsed.Add(this, [this] { SetAvailable(false); });
    CharacterAbilityPoints->OnSpecialAttackAbilityPointsChanged.Add(this, &SpecialAttackButton::SetFill);
}

void SpecialAttackButton::OnDisable() {
    if (MainCharacterBasic) MainCharacterBasic->OnStateChanged.RemoveAll(this);
    if (!CharacterAbilityPoints) return;
    CharacterAbilityPoints->OnSpecialAttackAbilityReady.RemoveAll(this);
    CharacterAbilityPoints->OnSpecialAttackAbilityUsed.RemoveAll(this);
    CharacterAbilityPoints->OnSpecialAttackAbilityPointsChanged.RemoveAll(this);
}

void SpecialAttackButton::OnFirstFrame() {
    if (MainCharacterBasic) CheckState(MainCharacterBasic->CurrentState().get());
}

// Any state but running takes the button away. Entering the running state gives it back only with
// a full meter; at 0.9 nothing is changed here, and the ready event enables it later.
void SpecialAttackButton::CheckState(Character::States::IState* state) {
    if (!IsRunning(state)) {
        SetAvailable(false);
        return;
    }
    if (CharacterAbilityPoints && CharacterAbilityPoints->SpecialAttackAbilityLevel() >= 1) SetAvailable(true);
}

void SpecialAttackButton::SetFill(float value) { SetFillOf(specialAttackButtonIcon, value); }
void SpecialAttackButton::SetAvailable(bool available) {
    SetButton(specialAttackButtonIcon, specialAttackButtonBackground, available);
}

void DashButton::OnFrame() {
    Character::States::IState* state = MainCharacterBasic ? MainCharacterBasic->CurrentState().get() : nullptr;
    const bool moving = IsRunning(state) || IsWalking(state);
    // The dash count is fractional, with the part after the point being the charge in progress:
    // 1.4 allows a dash, 0.9 does not.
    SetButton(dashButtonIcon, dashButtonBackground,
              moving && CharacterAbilityPoints && CharacterAbilityPoints->CurrentDashes() >= 1);
}

// Spreads one fractional count over three pips. Each branch writes only some of them, and the rest
// keep the look given by an earlier frame.
void RemainingDashIndicator::OnFrame() {
    if (!CharacterAbilityPoints || !dashIndicator1 || !dashIndicator2 || !dashIndicator3) return;
    const float c = CharacterAbilityPoints->CurrentDashes();
    if (c >= 2) {
        // A count of 2.5 fills the third pip to 0.5 in white and turns the second yellow. At the
        // maximum the third turns yellow as well.
        dashIndicator3->fillAmount = c - 2;
        if (c >= CharacterAbilityPoints->GetMaxDashes()) {
            dashIndicator3->color = PipReady;
        } else {
            dashIndicator2->color = PipReady;
            dashIndicator3->color = PipCharging;
        }
    } else if (c >= 1) {
        // A count of 1.4 fills the second pip to 0.4 in white, empties the third and turns the
        // first yellow.
        dashIndicator2->fillAmount = c - 1;
        dashIndicator3->fillAmount = 0;
        dashIndicator1->color = PipReady;
        dashIndicator2->color = PipCharging;
    } else {
        // A count of 0.3 fills the first pip to 0.3 in white and empties the second.
        dashIndicator1->color = PipCharging;
        dashIndicator1->fillAmount = c;
        dashIndicator2->fillAmount = 0;
    }
}

void ReviveButton::OnFirstFrame() {
    if (MainCharacterBasic) _revivalSystem = MainCharacterBasic->GetComponent<Character::RevivalSystem>();
}

void ReviveButton::OnFrame() {
    const bool show = _revivalSystem && _revivalSystem->PlayerCanRevive();
    // Compared with the current state first, so the object is switched only when the answer
    // changes and not on every frame.
    if (buttonBackground && buttonBackground->ActiveSelf() != show) buttonBackground->SetActive(show);
}

void HealthBar::OnEnable() {
    if (!HealthSystem) return;
    HealthSystem->OnHealthChanged.Add(this, &HealthBar::ShowHealth);
    HealthSystem->OnDeath.Add(this, &HealthBar::ShowDeath);
}

void HealthBar::OnDisable() {
    if (!HealthSystem) return;
    HealthSystem->OnHealthChanged.Remove(this, &HealthBar::ShowHealth);
    HealthSystem->OnDeath.Remove(this, &HealthBar::ShowDeath);
}

void HealthBar::OnFirstFrame() {
    if (healthBarImage) healthBarImage->fillAmount = 1;
}

void HealthBar::ShowHealth() {
    if (!healthBarImage || !HealthSystem) return;
    // Converted before dividing, so 75 of 100 gives 0.75 where a whole-number division would give
    // 0.
    healthBarImage->fillAmount =
        static_cast<float>(HealthSystem->NetworkCurrentHealth()) / static_cast<float>(HealthSystem->NetworkMaxHealth());
}

void HealthBar::ShowDeath() {
    if (healthBarImage) healthBarImage->fillAmount = 0;
}

void SecondChanceOffer::OnFirstFrame() {
    auto save = CloudSaveManager::Instance();
    if (reviveWithDiamondButton) {
        if (auto* label = reviveWithDiamondButton->GetComponentInChildren<Label>(true); label && save)
            label->text = std::to_string(save->GetReviveCostInDiamonds());
        reviveWithDiamondButton->onClick.Add(this, &SecondChanceOffer::ReviveWithDiamonds);
    }
    if (auto game = Managers::GameManager::Instance()) {
        game->OnAllPlayersDead.Add(this, &SecondChanceOffer::Show);
        // Remembered so that OnDestroy removes the handler only if it was really added.
        _listening = true;
    }
}

// The subscription lasts from the first frame to destruction, not from enable to disable, so
// hiding the widget does not end it.
void SecondChanceOffer::OnDestroy() {
    if (reviveWithDiamondButton) reviveWithDiamondButton->onClick.Remove(this, &SecondChanceOffer::ReviveWithDiamonds);
    if (auto game = Managers::GameManager::Instance(); game && _listening)
        game->OnAllPlayersDead.Remove(this, &SecondChanceOffer::Show);
}

void SecondChanceOffer::Show() {
    const bool used = HealthSystem && HealthSystem->IsSecondChanceUsed();
    Log::Info("Showing Second Chance Offer UI & Second change used: {}", Text::Bool(used));
    if (used || !HealthSystem) return;
    // A repeated notice leaves a running offer as it is.
    if (_countdown.IsRunning()) return;
    // The panel must be visible before the routine starts: Countdown takes a hidden panel as a
    // closed offer, and would end at once and mark the chance as used.
    if (secondChanceUI) secondChanceUI->SetActive(true);
    _countdown = StartRoutine(Countdown());
}

Routine SecondChanceOffer::Countdown() {
    _remaining = offerDuration;
    for (;;) {
        // The chance may be used meanwhile (a revive by a team-mate or an ad): the panel goes at once.
        const bool used = !HealthSystem || HealthSystem->IsSecondChanceUsed();
        const bool hidden = !secondChanceUI || !secondChanceUI->ActiveInHierarchy();
        // The offer ends when time runs out, when the panel is hidden or when the chance is used
        // elsewhere. In the first two cases the chance is forfeited and marked as used.
        if (_remaining <= 0 || hidden || used) {
            // A missing HealthSystem counts as used, so this branch can call it without another
            // check. Likewise, a panel that is not hidden is known to exist.
            if (!used) {
                if (secondChanceUI) secondChanceUI->SetActive(false);
                HealthSystem->SetIsSecondChanceUsed(true);
            } else if (!hidden) {
                secondChanceUI->SetActive(false);
            }
            co_return;
        }
        // Rounded up, so 4.2 seconds left reads 5, and the text reaches 0 only when the time is
        // over.
        if (timerText) timerText->text = std::to_string(static_cast<int>(std::ceil(_remaining)));
        if (countdownImage) countdownImage->fillAmount = _remaining / offerDuration;
        // Waits before subtracting, so the first pass draws the full duration.
        co_await Wait::NextFrame();
        _remaining -= Time::DeltaTime();
    }
}

void SecondChanceOffer::ReviveWithDiamonds() {
    auto save = CloudSaveManager::Instance();
    auto manager = HUDManager::Instance();
    Character::CharacterBasic* character = manager ? manager->MainCharacterBasic() : nullptr;
    auto* health = character ? character->GetComponent<Character::HealthSystem>() : nullptr;
    // A player who is already up again (revived another way) is not charged.
    if (!health || !health->NetworkIsDead() || health->IsSecondChanceUsed()) {
        if (secondChanceUI) secondChanceUI->SetActive(false);
        return;
    }
    // Read once, so the amount checked is the amount spent.
    const std::int32_t cost = save ? save->GetReviveCostInDiamonds() : 0;
    auto popups = PopupMessageManager::Instance();
    // A missing save manager is treated like a shortage. The panel stays open and nothing is
    // requested.
    if (!save || !save->HasEnoughDiamonds(cost)) {
        if (popups) popups->ShowPopupMessage("Not enough diamonds!");
        return;
    }
    // Reached only after the player was found dead, the chance unused and the balance sufficient;
    // nothing is spent on the earlier exits.
    save->SpendDiamonds(cost);
    health->RequestReviveServerRpc(1.0f);
    if (popups) popups->ShowPopupMessage("Second Chance!");
    Object().SetActive(false);
}

}  // namespace UI::PlayerHUD
