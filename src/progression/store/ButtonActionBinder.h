#pragma once

#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

class Button;

namespace General {

/// Sits on a menu button: it shrinks the button while pressed and springs it back on release, and runs the
/// one click action that the scene picks from `Methods`.
class ButtonActionBinder : public Component {
public:
    enum class Methods : std::int32_t {
        None = 0,
        QuitApplication = 1,
        ButtonClickSound = 3,
        InterstitialAd = 4,
        ShowMaintenancePopup = 5,
        SpendDiamondsForEnergy = 6,
        SpendDiamondsFor1500Coins = 7,
        SpendDiamondsFor4000Coins = 8,
        SpendDiamondsFor12000Coins = 9,
        SpendDiamondsFor25000Coins = 10,
        SpendDiamondsFor60000Coins = 11,
    };

    Methods method = Methods::None;
    float pressScale = 0.85f;
    float pressDuration = 0.1f;
    float releaseDuration = 0.2f;

    void OnPointerDown();
    void OnPointerUp();

    // Reached only from scene data that names them.
    void SpendDiamondsForBonusCoins();
    void SpendDiamondsForRevive();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void QuitApplication();
    void ButtonClickSound();
    void PlayInterstitialAd();
    void ShowMaintenancePopup();
    void SpendDiamondsForEnergy();
    void SpendDiamondsFor1500Coins() { BuyCoins(12, 1500); }
    void SpendDiamondsFor4000Coins() { BuyCoins(48, 4000); }
    void SpendDiamondsFor12000Coins() { BuyCoins(120, 12000); }
    void SpendDiamondsFor25000Coins() { BuyCoins(240, 25000); }
    void SpendDiamondsFor60000Coins() { BuyCoins(490, 60000); }
    void BuyCoins(std::int64_t diamonds, std::int64_t coins);

    Ref<Button> _button;
    Vector3 _originalScale{1, 1, 1};
    TweenHandle _currentTween;
    bool _isPressed = false;
};

}  // namespace General
