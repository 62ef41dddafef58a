#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

class Button;
class Label;

namespace General {

/// The free-energy panel's refill: energy back to full for diamonds. It sits on the panel and closes it
/// once paid.
class EnergyOffer : public Component {
public:
    Ref<Button> claimEnergyWithDiamond;

protected:
    void OnCreate() override;

private:
    void Refill();
};

/// The panel shown on returning from a level that earned money: it shows the credited earnings and sells
/// three times as much again for diamonds. The save manager finds it, hidden or not, and shows it.
class BonusCoinOffer : public Component {
public:
    Ref<Label> earnedCoinsText;
    Ref<Button> claimBonusWithDiamond;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void Claim();
};

}  // namespace General
