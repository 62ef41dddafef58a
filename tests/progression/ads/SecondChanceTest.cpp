/*
 * Tests both ways to revive a fallen player, a watched ad and a payment in diamonds, in a level
 * with a host and a guest. The guest asks for the revive from its own app and the health is read
 * on the host, so the request has to pass from one app to the other. On() and In() choose the app
 * in which the code runs.
 */
#include <gtest/gtest.h>

#include "characters/health/LevelRig.h"
#include "engine/ui/Controls.h"
#include "progression/ScriptedPlatform.h"
#include "progression/ads/RewardedAdsManager.h"
#include "progression/store/ButtonActionBinder.h"

namespace {

using General::RewardType;

/// A guest in the level with its rewarded-ads manager, kept from the menu, over a scripted ad network.
struct GuestWithAds : LevelRig {
    // Members are initialised in the order declared, so the host is up and the player spawned
    // before apps[1] is read.
    TestApp& host = Host(1);
    NetworkedObjectId id = SpawnPlayer(1);
    TestApp& guest = *apps[1];
    std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();

    GuestWithAds() {
        // Runs inside the guest, so the scripted ads go to the guest's platform services and the
        // manager to its scene.
        guest.In([&] {
            PlatformServices::Current().ads = ads;
            Instantiate(Template("Ads", [](SceneObject& root) {
                root.AddComponent<General::RewardedAdsManager>().adPlacements = {
                    std::make_shared<const General::AdPlacementConfig>(
                        General::AdPlacementConfig{"SecondChance", "unit-r", RewardType::SecondChance, "x"})};
            }));
        });
        RunFor(0.2);
    }
    void Fall() {
        // 999 damage is far above the full health of 100, so a single hit is fatal.
        On(host, [&] { Health(host, id)->RequestTakeDamageServerRpc(999, {}, 0, Character::WeaponType::Pistol); });
        ASSERT_TRUE(Health(host, id)->NetworkIsDead());
    }
    std::int32_t HealthOnHost() { return Health(host, id)->NetworkCurrentHealth(); }
};

TEST(SecondChance, AWatchedAdRaisesTheFallenPlayerAtFullHealth) {
    GuestWithAds rig;
    ASSERT_EQ(rig.ads->rewarded.size(), 1u);
    rig.Fall();
    rig.On(rig.guest, [&] { rig.ads->rewarded[0]->Rewarded("Revive", 1); });
    EXPECT_FALSE(LevelRig::Health(rig.host, rig.id)->NetworkIsDead());
    EXPECT_EQ(rig.HealthOnHost(), 100);
    EXPECT_TRUE(LevelRig::Health(rig.guest, rig.id)->IsSecondChanceUsed());
}

TEST(SecondChance, TheShopsDiamondReviveRaisesTheFallenPlayerForFiveDiamonds) {
    GuestWithAds rig;
    rig.Fall();
    General::ButtonActionBinder* binder = nullptr;
    rig.guest.In([&] {
        binder = Instantiate(Template("Revive", [](SceneObject& root) {
                     root.AddComponent<Button>();
                     root.AddComponent<General::ButtonActionBinder>().method =
                         General::ButtonActionBinder::Methods::ButtonClickSound;
                 })).GetComponent<General::ButtonActionBinder>();
        CloudSaveManager::Instance()->SetDiamonds(7);
    });
    // The binder's configured method is just the click sound, so the revive is called directly. It
    // costs 5 of the 7 diamonds.
    rig.On(rig.guest, [&] { binder->SpendDiamondsForRevive(); });
    EXPECT_EQ(rig.HealthOnHost(), 100);
    EXPECT_EQ(rig.guest.In([] { return CloudSaveManager::Instance()->GetDiamonds(); }), 2);

    // Up again, the player is charged nothing for a second press.
    rig.guest.In([] { CloudSaveManager::Instance()->SetDiamonds(7); });
    rig.On(rig.guest, [&] { binder->SpendDiamondsForRevive(); });
    EXPECT_EQ(rig.guest.In([] { return CloudSaveManager::Instance()->GetDiamonds(); }), 7);
}

}  // namespace
