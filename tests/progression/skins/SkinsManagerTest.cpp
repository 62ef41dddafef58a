/*
 * Tests the skin shop: its draw prices, tile selection, equipping, random draws and the fallbacks
 * when tiles are missing. Open() builds a whole shop in the scene with a tile and a database entry
 * for each id, while the save manager supplies the owned and equipped skins. A test that needs
 * particular ownership at opening sets it before Open(), then drives the shop by raising onClick
 * on tiles and buttons. Results are read from the widgets, the save manager and the log, which
 * also serves to count saves.
 */
#include "progression/skins/SkinsManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <stdexcept>

#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Texture.h"
#include "progression/SaveFixture.h"
#include "progression/skins/Skin.h"
#include "progression/skins/SkinDatabase.h"
#include "progression/skins/SkinPreviewer.h"

namespace {

using General::Skin;
using General::SkinsManager;

// Tiles and database entries are made in this order, so skins[0] holds the starter skin's mesh and
// skins[2] that of arctic in the tests below.
const std::vector<std::string> Ids{GameData::StarterSkinId, "crimson", "arctic", "desert"};

/// The shop over four tiles, each with its picture, outline and marks, and a previewer over a small database.
class SkinShop : public SaveFixture {
public:
    void Open(const std::vector<std::string>& ids = Ids) {
        SceneObject& root = t->ActiveScene().AddObject("Skins");
        root.SetActive(false);  // made whole before its creation step, as a scene builds it
        auto database = std::make_shared<General::SkinDatabase>();
        SceneObject& stand = root.AddChild("Preview Stand");
        body = &stand.AddChild("Body").AddComponent<SkinnedMeshRenderer>();
        auto& shopObject = root.AddChild("Shop");
        shop = &shopObject.AddComponent<SkinsManager>();
        for (const std::string& id : ids) {
            SceneObject& o = root.AddChild("Tile " + id);
            o.AddComponent<Image>();
            o.AddComponent<Button>();
            o.AddChild("Image - Skin").AddComponent<Image>().sprite = std::make_shared<Texture>(2, 2);
            o.AddChild("Owned Indicator").AddComponent<Image>();
            o.AddChild("Equipped Indicator").AddComponent<Image>();
            auto& tile = o.AddComponent<Skin>();
            tile.skinId = id;
            tile.outlineImage = &o.AddChild("Outline").AddComponent<Image>();
            shop->skins.emplace_back(&tile);
            database->skins.push_back({id, Mesh::Cube()});
        }
        skins = database;
        shop->buyButton = &root.AddChild("Buy").AddComponent<Button>();
        SceneObject& equip = root.AddChild("Equip");
        shop->equipButton = &equip.AddComponent<Button>();
        equip.AddChild("Label").AddComponent<Label>();
        shop->drawButton = &root.AddChild("Draw").AddComponent<Button>();
        shop->drawPriceText = &root.AddChild("Price").AddComponent<Label>();
        shop->previewMeshRenderer = body;
        SceneObject& panel = root.AddChild("Draw Panel");
        panel.SetActive(false);
        shop->drawRandomSkinUI = &panel;
        // The draw animation scales the picture's parent, so the picture has a frame of its own;
        // otherwise the scaling would hit the whole panel.
        auto& won = panel.AddChild("Frame").AddChild("Won").AddComponent<Image>();
        won.sprite = mystery;
        shop->wonSkinImage = &won;
        auto& previewer = stand.AddComponent<General::SkinPreviewer>();
        // The shop and the previewer share the same body renderer, so what either puts on it shows
        // up in SharedMesh().
        previewer.skinDatabase = skins;
        previewer.skinRenderer = body;
        root.SetActive(true);
        t.Frame();
    }

    Skin& TileOf(const std::string& id) {
        for (auto& tile : shop->skins)
            if (tile->SkinId() == id) return *tile;
        // Throws for an unknown id, so a mistaken test stops with that id instead of using an
        // absent tile.
        throw std::runtime_error("no tile " + id);
    }
    bool Shown(const char* indicator, const std::string& id) {
        return TileOf(id).Object().Find(indicator)->ActiveSelf();
    }
    std::string EquipLabel() { return shop->equipButton->GetComponentInChildren<Label>(true)->Text(); }
    // Counts log lines over the whole run, so a test takes the count before an action and compares
    // the difference.
    int SavesQueued() {
        int n = 0;
        for (const auto& line : t.log().Lines()) n += line.text.find("SaveToCloud() called") != std::string::npos;
        return n;
    }
    void Draw() { shop->drawButton->onClick.Raise(); }

    Ref<SkinsManager> shop;
    Ref<SkinnedMeshRenderer> body;
    std::shared_ptr<General::SkinDatabase> skins;
    std::shared_ptr<Texture> mystery = std::make_shared<Texture>(1, 1);
};

TEST(SkinDrawPrice, RisesWithinATierAndGrowsByTierWithoutEverWrapping) {
    // Prices come in tiers of three. Within a tier each step adds a tenth of the tier's first
    // price: 18,000, 19,800, 21,600, then 48,000, 52,800, 57,600. The index is the number of owned
    // skins less one.
    const std::int32_t table[] = {18000, 19800, 21600, 48000, 52800, 57600, 128160, 140976, 153792};
    for (std::size_t owned = 1; owned <= 9; ++owned)
        EXPECT_EQ(SkinsManager::DrawPriceFor(owned), table[owned - 1]) << owned << " owned";
    EXPECT_EQ(SkinsManager::DrawPriceFor(0), 18000) << "an empty list pays as the first draw";
    // Far up the tiers the price stops at the largest amount instead of turning negative.
    std::int32_t last = 0;
    // The price may stay level but must not fall, as a wrapped 32-bit amount would. 200 owned is
    // far enough to reach the cap, where the price then stays.
    for (std::size_t owned = 1; owned <= 200; ++owned) {
        const std::int32_t price = SkinsManager::DrawPriceFor(owned);
        EXPECT_GE(price, last) << owned << " owned";
        last = price;
    }
    EXPECT_EQ(last, std::numeric_limits<std::int32_t>::max());
    // The largest possible count checks that the tier arithmetic itself does not overflow on the
    // way to the cap.
    EXPECT_EQ(SkinsManager::DrawPriceFor(std::numeric_limits<std::size_t>::max()),
              std::numeric_limits<std::int32_t>::max());
}

TEST_F(SkinShop, OpensOnTheEquippedSkinWithItsButtonsAndMarks) {
    Open();
    EXPECT_EQ(shop->CurrentlySelectedSkin().Get(), &TileOf(GameData::StarterSkinId));
    EXPECT_TRUE(TileOf(GameData::StarterSkinId).OutlineImage()->Enabled());
    EXPECT_FALSE(TileOf("crimson").OutlineImage()->Enabled());
    EXPECT_TRUE(shop->equipButton->Object().ActiveSelf());
    EXPECT_FALSE(shop->buyButton->Object().ActiveSelf());
    EXPECT_FALSE(shop->equipButton->Interactable());
    EXPECT_EQ(EquipLabel(), "Equipped");
    // The draw price is switched off while an owned skin is selected.
    EXPECT_FALSE(shop->drawPriceText->Enabled());
    EXPECT_TRUE(Shown("Equipped Indicator", GameData::StarterSkinId));
    // The starter skin is owned as well, but the equipped mark takes the place of the owned one.
    EXPECT_FALSE(Shown("Owned Indicator", GameData::StarterSkinId));
    EXPECT_FALSE(Shown("Owned Indicator", "crimson"));
    EXPECT_EQ(body->SharedMesh(), skins->skins[0].mesh) << "the preview wears the equipped skin";
}

TEST_F(SkinShop, SelectingShowsThePriceOrTheEquipButtonAndDressesThePreview) {
    Open();
    int changes = 0;
    shop->OnSkinSelectionChanged.Add(&listener, [&] { ++changes; });
    Button& arctic = *TileOf("arctic").GetComponent<Button>();
    arctic.onClick.Raise();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(shop->buyButton->Object().ActiveSelf());
    EXPECT_FALSE(shop->equipButton->Object().ActiveSelf());
    EXPECT_TRUE(shop->drawPriceText->Enabled());
    // The starter skin is the one owned, which gives the first price.
    EXPECT_EQ(shop->drawPriceText->Text(), "18,000");
    EXPECT_EQ(body->SharedMesh(), skins->skins[2].mesh);
    EXPECT_TRUE(TileOf("arctic").OutlineImage()->Enabled());
    EXPECT_FALSE(TileOf(GameData::StarterSkinId).OutlineImage()->Enabled());

    // Pressing the selected tile again changes nothing but re-lights its outline.
    TileOf("arctic").OutlineImage()->SetEnabled(false);
    arctic.onClick.Raise();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(TileOf("arctic").OutlineImage()->Enabled());

    // The buy button opens the draw panel and takes the preview model away.
    shop->buyButton->onClick.Raise();
    EXPECT_TRUE(shop->drawRandomSkinUI->ActiveSelf());
    // The body's parent is the preview stand, so the model goes as a whole.
    EXPECT_FALSE(body->Object().Parent()->ActiveSelf());
}

TEST_F(SkinShop, AnOwnedSkinIsEquippedSavedAndMarked) {
    Open();
    // Ownership changes after the shop has opened, so selecting the tile has to work from the
    // current list and not from the one at opening.
    manager().AddOwnedSkin("desert");
    TileOf("desert").GetComponent<Button>()->onClick.Raise();
    EXPECT_TRUE(shop->equipButton->Object().ActiveSelf());
    EXPECT_TRUE(shop->equipButton->Interactable());
    EXPECT_EQ(EquipLabel(), "Equip");
    // Adding the skin may have queued a save itself, so counting starts right before the press and
    // sees what equipping does.
    const int before = SavesQueued();
    shop->equipButton->onClick.Raise();
    EXPECT_EQ(manager().GetEquippedSkinId(), "desert");
    EXPECT_EQ(SavesQueued(), before + 1);
    EXPECT_EQ(EquipLabel(), "Equipped");
    EXPECT_FALSE(shop->equipButton->Interactable());
    EXPECT_TRUE(Shown("Equipped Indicator", "desert"));
    EXPECT_TRUE(Shown("Owned Indicator", GameData::StarterSkinId));
    EXPECT_FALSE(Shown("Equipped Indicator", GameData::StarterSkinId));
}

TEST_F(SkinShop, DrawsUnlockEveryTileAtRisingPricesThenStopWithoutSpending) {
    Open();
    // Three draws cost 18,000 + 19,800 + 21,600 = 59,400, so money is not what stops the fourth.
    manager().AddMoneyToBalance(1'000'000);
    const std::int64_t tokens = manager().GetUpgradeTokens();
    std::vector<std::int64_t> paid;
    std::set<std::string> drawn;
    for (int i = 0; i < 3; ++i) {
        const std::int64_t money = manager().GetMoney();
        const int queued = SavesQueued();
        Draw();
        paid.push_back(money - manager().GetMoney());
        EXPECT_EQ(SavesQueued(), queued + 1);
        // The list of owned ids grows at the end, so its last entry is the skin just drawn.
        const std::string id = manager().GetOwnedSkinIds().back();
        drawn.insert(id);
        EXPECT_EQ(shop->wonSkinImage->sprite, TileOf(id).SkinImage()->sprite);
        EXPECT_TRUE(Shown("Owned Indicator", id));
        SceneObject& frame = *shop->wonSkinImage->Object().Parent();
        EXPECT_EQ(frame.LocalScale(), Math::Zero) << "the won picture bounces in from nothing";
        t.RunFor(0.3, 0.02);
        EXPECT_NEAR(frame.LocalScale().x, 1, 1e-4);
    }
    EXPECT_EQ(paid, (std::vector<std::int64_t>{18000, 19800, 21600}));
    // The order of the draws is random, so they are compared as a set: three draws without a
    // repeat cover the three tiles not yet owned.
    EXPECT_EQ(drawn, (std::set<std::string>{"crimson", "arctic", "desert"}));
    // Each successful draw also gives one upgrade token.
    EXPECT_EQ(manager().GetUpgradeTokens(), tokens + 3);
    EXPECT_EQ(shop->CurrentlySelectedSkin().Get(), &TileOf(GameData::StarterSkinId)) << "a draw selects nothing";
    EXPECT_EQ(manager().GetEquippedSkinId(), GameData::StarterSkinId) << "nor equips";

    t.log().ExpectWarning("[SkinsManager] No unowned skins available to draw!");
    const std::int64_t money = manager().GetMoney();
    Draw();
    EXPECT_EQ(manager().GetMoney(), money);
    EXPECT_EQ(manager().GetUpgradeTokens(), tokens + 3);

    shop->ResetWonSkinImage();
    EXPECT_EQ(shop->wonSkinImage->sprite, mystery);
}

TEST_F(SkinShop, TooLittleMoneyIsToldFirstAndIdsWithoutATileCountTowardThePrice) {
    manager().AddOwnedSkin("default");  // as the record repair writes it
    Open();
    // The starter skin and the id without a tile make two owned, so the second price applies, and
    // 19,799 is one short of 19,800.
    manager().AddMoneyToBalance(19799);
    t.log().ExpectWarning("[SkinsManager] Not enough money for draw! Need: 19800, Have: 19799");
    Draw();
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"Not enough money for draw!"}));
    EXPECT_EQ(manager().GetOwnedSkinIds().size(), 2u);

    // With every tile owned the money is still checked first.
    for (const std::string& id : Ids) manager().AddOwnedSkin(id);
    t.log().ExpectWarning("[SkinsManager] Not enough money for draw!");
    Draw();
    EXPECT_EQ(manager().GetMoney(), 19799);
}

TEST_F(SkinShop, AnEquippedSkinWithoutATileFallsBackToTheFirstTile) {
    // Owned and equipped before the shop opens, but without a tile or a database entry, so both
    // the selection and the preview fail to find it.
    manager().AddOwnedSkin("retired");
    manager().SetEquippedSkin("retired");
    t.log().ExpectWarning("[SkinsManager] No skin is currently selected. Selecting first skin.");
    t.log().ExpectWarning("[SkinDatabase] Skin with ID 'retired' not found!");
    t.log().ExpectWarning("[SkinPreviewer] Equipped skin mesh not found for ID: retired");
    Open({"arctic", "desert"});
    EXPECT_EQ(shop->CurrentlySelectedSkin().Get(), &TileOf("arctic"));
    // Falling back does more than select: the first tile's skin becomes owned and equipped as
    // well.
    EXPECT_TRUE(manager().IsSkinOwned("arctic"));
    EXPECT_EQ(manager().GetEquippedSkinId(), "arctic");
    EXPECT_EQ(EquipLabel(), "Equipped");
}

TEST_F(SkinShop, WithoutTilesTheButtonsAreLeftAlone) {
    t.log().ExpectWarning("[SkinsManager] No skin is currently selected. Selecting first skin.");
    t.log().ExpectError("[SkinsManager] No skins available to select!");
    t.log().ExpectWarning("[SkinDatabase] Skin with ID 'man pedestrian rival rig' not found!");
    t.log().ExpectWarning("[SkinPreviewer] Equipped skin mesh not found for ID: man pedestrian rival rig");
    Open({});
    // With nothing selected the shop switches neither button, so both stay as Open() made them.
    EXPECT_TRUE(shop->buyButton->Object().ActiveSelf());
    EXPECT_TRUE(shop->equipButton->Object().ActiveSelf());
}

}  // namespace
