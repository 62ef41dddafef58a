#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"

class Button;
class Image;
class Label;

namespace Character {
class CharacterAbilityPoints;
class CharacterBasic;
class HealthSystem;
namespace States {
class IState;
}
class RevivalSystem;
}  // namespace Character

namespace UI::PlayerHUD {

/// A widget of the in-game interface: at its creation it takes the local player's character from the level's
/// interface manager, with the character's health and ability points.
class BaseHUD : public Component {
public:
    Ref<Character::CharacterBasic> MainCharacterBasic;
    Ref<Character::HealthSystem> HealthSystem;
    Ref<Character::CharacterAbilityPoints> CharacterAbilityPoints;

protected:
    void OnCreate() override;
};

/// Shows the akimbo meter on its icon, and whether the ability can be used.
class AkimboButton : public BaseHUD {
public:
    Ref<Image> akimboButtonBackground;
    Ref<Button> akimboButtonIcon;

protected:
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDisable() override;

private:
    void SetFill(float value);
    void SetAvailable(bool available);
};

/// Shows the special-attack meter; the attack can be used while running with a full meter.
class SpecialAttackButton : public BaseHUD {
public:
    Ref<Image> specialAttackButtonBackground;
    Ref<Button> specialAttackButtonIcon;

protected:
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDisable() override;

private:
    void CheckState(Character::States::IState* state);
    void SetFill(float value);
    void SetAvailable(bool available);
};

/// Available while walking or running with a dash charge left.
class DashButton : public BaseHUD {
public:
    Ref<Button> dashButtonIcon;
    Ref<Image> dashButtonBackground;

protected:
    void OnFrame() override;
};

/// The three dash charges, each filling as it recharges.
class RemainingDashIndicator : public BaseHUD {
public:
    Ref<Image> dashIndicator1;
    Ref<Image> dashIndicator2;
    Ref<Image> dashIndicator3;

protected:
    void OnFrame() override;
};

/// Shown while a fallen team-mate is within reach.
class ReviveButton : public BaseHUD {
public:
    Ref<SceneObject> buttonBackground;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Ref<Character::RevivalSystem> _revivalSystem;
};

/// The local player's health.
class HealthBar : public BaseHUD {
public:
    Ref<Image> healthBarImage;

protected:
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDisable() override;

private:
    void ShowHealth();
    void ShowDeath();
};

/// A place for the energy counter in the interface; it has no behaviour of its own.
class EnergyBar : public BaseHUD {};

/// When every player is down, offers a revive for diamonds (or an ad) for `offerDuration` seconds.
class SecondChanceOffer : public BaseHUD {
public:
    Ref<SceneObject> secondChanceUI;
    float offerDuration = 10;
    Ref<Label> timerText;
    Ref<Image> countdownImage;
    Ref<Button> reviveWithDiamondButton;

    void ReviveWithDiamonds();

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void Show();
    Routine Countdown();

    float _remaining = 0;
    RoutineHandle _countdown;
    bool _listening = false;
};

}  // namespace UI::PlayerHUD
