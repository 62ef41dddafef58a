#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "progression/economy/SpendType.h"

class Button;
class CloudSaveManager;

namespace General {

/// The upgrade screen: damage, health and speed, each bought with an upgrade token or with diamonds, and a
/// row of level marks per track.
class UpgradeSystem : public Component {
public:
    std::vector<Ref<SceneObject>> damageUpgradeLevelIndicators;
    std::vector<Ref<SceneObject>> healthUpgradeLevelIndicators;
    std::vector<Ref<SceneObject>> speedUpgradeLevelIndicators;
    Ref<Button> upgradeDamageButtonWithTokens;
    Ref<Button> upgradeHealthButtonWithTokens;
    Ref<Button> upgradeSpeedButtonWithTokens;
    Ref<Button> upgradeDamageButtonWithDiamonds;
    Ref<Button> upgradeHealthButtonWithDiamonds;
    Ref<Button> upgradeSpeedButtonWithDiamonds;

protected:
    void OnFirstFrame() override;

private:
    /// What differs between the three tracks.
    struct Track {
        const char* shortOfDiamonds;
        const char* upgraded;  ///< the log line, with the new multiplier
        bool (CloudSaveManager::*canUpgrade)() const;
        bool (CloudSaveManager::*upgrade)(SpendType);
        float (CloudSaveManager::*multiplier)() const;
        std::int32_t (CloudSaveManager::*level)() const;
        std::vector<Ref<SceneObject>> UpgradeSystem::*indicators;
        Ref<Button> UpgradeSystem::*withTokens;
        Ref<Button> UpgradeSystem::*withDiamonds;
    };
    static const Track Tracks[3];

    void Buy(const Track& track, SpendType spendType);
    void ShowLevel(const Track& track, std::int32_t level);
    void UpdateInteractivity();
    void UpdateInteractivityFor(std::int64_t) { UpdateInteractivity(); }
    void ShowDamageLevel(std::int32_t level) { ShowLevel(Tracks[0], level); }
    void ShowHealthLevel(std::int32_t level) { ShowLevel(Tracks[1], level); }
    void ShowSpeedLevel(std::int32_t level) { ShowLevel(Tracks[2], level); }
};

}  // namespace General
