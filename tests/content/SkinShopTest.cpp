/*
 * Runs two devices on the real main menu, lets one buy and equip a skin, then joins them in a
 * match and checks on the host what both characters wear. The drawn skin's id is carried from the
 * shop half to the match half and turned into a mesh for comparison. Work on a device goes through
 * its `In` call, and the rig's time is run between steps so that screens and the network can catch
 * up.
 */
#include <gtest/gtest.h>

#include "characters/hub/CharacterBasic.h"
#include "content/Scenes.h"
#include "content/characters/CharacterTemplates.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Controls.h"
#include "progression/ScriptedPlatform.h"
#include "progression/save/CloudSaveManager.h"
#include "progression/skins/Skin.h"
#include "progression/skins/SkinDatabase.h"
#include "progression/skins/SkinsManager.h"
#include "session/menu/SelectionWidgets.h"
#include "session/network/NetworkUI.h"
#include "support/NetworkRig.h"

namespace {

/// A device on the real main menu, signed in under `name`.
TestApp& Device(NetworkRig& rig, const std::string& name) {
    // Account and cloud store are made anew for each device, so the two share no progress; the
    // callback holds them by shared pointer after this function returns.
    auto account = std::make_shared<ScriptedAccount>();
    account->signedIn = true;
    account->displayName = name;
    auto cloud = std::make_shared<ScriptedCloudStore>();
    return rig.Add(Content::BuildList(), [account, cloud](TestApp&) {
        PlatformServices::Current().account = account;
        PlatformServices::Current().cloud = cloud;
    });
}

// Meshes are compared by pointer, so a match means the very mesh that the skin database hands out.
std::shared_ptr<Mesh> MeshOf(const std::string& id) {
    return Content::Characters::PlayerSkinDatabase()->GetMeshById(id);
}

TEST(SkinShopInTheMenu, ASkinDrawnAndEquippedIsPreviewedThenWornAndNamedOnTheOtherPeer) {
    NetworkRig rig;
    TestApp& host = Device(rig, "Hosting Hana");
    TestApp& client = Device(rig, "Joining Jo");
    rig.RunFor(1);

    // The client opens the skins tab, draws a skin, selects it and equips it.
    std::string drawn;
    client.In([&] {
        // Covers the 18,000 that the draw costs, leaving 32,000.
        CloudSaveManager::Instance()->AddMoneyToBalance(50'000);
        FindObjectOfType<General::TabToggleSystem>()->SwitchToTab(2);
    });
    rig.RunFor(0.5);
    client.In([&] {
        auto shop = General::SkinsManager::Instance();
        ASSERT_TRUE(shop);
        EXPECT_EQ(shop->skins.size(), 10u);
        shop->buyButton->onClick.Raise();
        shop->drawButton->onClick.Raise();
        auto& save = *CloudSaveManager::Instance();
        // The test does not choose the skin, so it reads the result from the save, where the
        // newest one is last.
        drawn = save.GetOwnedSkinIds().back();
        EXPECT_EQ(save.GetMoney(), 50'000 - 18'000);
        for (auto& tile : shop->skins)
            if (tile->SkinId() == drawn) tile->GetComponent<Button>()->onClick.Raise();
        EXPECT_EQ(shop->previewMeshRenderer->SharedMesh(), MeshOf(drawn)) << "the preview shows the selection";
        shop->equipButton->onClick.Raise();
        EXPECT_EQ(save.GetEquippedSkinId(), drawn);
    });
    // With the starter skin both characters would look alike, and the checks on the host could not
    // tell a synced skin from a default one.
    ASSERT_NE(drawn, GameData::StarterSkinId);

    // The host gets two seconds to start its session before the client tries to join.
    host.In([] { FindObjectOfType<UI::Network::NetworkUI>()->hostButton->onClick.Raise(); });
    rig.RunFor(2);
    client.In([] { FindObjectOfType<UI::Network::NetworkUI>()->clientButton->onClick.Raise(); });
    rig.RunFor(6);

    // On the host the client's character wears the drawn skin under the client's name, and the host's its own.
    host.In([&] {
        ASSERT_EQ(Application::Current().ActiveScene().Name(), "Level 1");
        // Keyed by player name, so two entries also prove that both names arrived and differ.
        std::map<std::string, std::shared_ptr<Mesh>> worn;
        for (auto* c : FindObjectsOfType<Character::CharacterBasic>())
            if (c->characterType == Character::CharacterType::Player)
                worn[c->PlayerName()] = c->characterMeshRenderer->SharedMesh();
        // Checked before the lookups, since `worn[...]` would insert an empty mesh for a missing
        // name.
        EXPECT_EQ(worn.size(), 2u);
        EXPECT_EQ(worn["Joining Jo"], MeshOf(drawn));
        EXPECT_EQ(worn["Hosting Hana"], MeshOf(GameData::StarterSkinId));
    });
}

}  // namespace
