/*
 * Lays out the upgrades page: a title and three rows, each with level marks and a price in tokens
 * and in diamonds. UpgradesTab adds the UpgradeSystem component first, then Track builds each row
 * and writes its marks and buttons straight into that component's fields. No saved level is read
 * here and no click is handled; this code only supplies the objects.
 */
#include <cmath>
#include <string>

#include "content/scenes/menu/MenuTabs.h"
#include "content/ui/Palette.h"
#include "content/ui/Styles.h"
#include "content/ui/Wallet.h"
#include "progression/save/CloudSaveManager.h"
#include "progression/wallet/UpgradeSystem.h"

namespace Content::Menu {

using namespace Styles;
using Wallet::Currency;

namespace {

constexpr Vector2 RowSize{640, 166};
// The row's length follows the save's top level. Marks start at 24 and repeat every 32, while the
// buttons begin at 640 - 18 - 190 = 432, so twelve fit, ending at 402, and a thirteenth would
// overlap them.
constexpr int Marks = CloudSaveManager::MaxUpgradeLevel;

// Holds references to the component's own fields, so the component must exist before a row is
// made.
struct TrackRow {
    std::vector<Ref<SceneObject>>& marks;
    Ref<Button>& withTokens;
    Ref<Button>& withDiamonds;
};

/// One track: its name and what a level adds, a row of level marks, and its two price buttons.
void Track(SceneObject& panel, const char* name, float percent, float y, Color color, TrackRow row) {
    Image& back = Panel(panel, name, {0.5f, 1}, RowSize, {0, y}, Palette::Night, 22);
    SceneObject& o = back.Object();
    Text(Box(o, "Name", {0, 1}, {330, 56}, {24, -14}).Object(), name, 42, color, TextAnchor::MiddleLeft);
    // Rounding keeps a product that lands just under a whole number from losing a percent; 0.05
    // reads "+5% each level".
    const std::string each = "+" + std::to_string(static_cast<int>(std::lround(percent * 100))) + "% each level";
    Text(Box(o, "Each Level", {0, 1}, {330, 34}, {24, -70}).Object(), each, 24, Palette::Muted, TextAnchor::MiddleLeft);
    constexpr Vector2 button{190, 66};
    constexpr float buttonRight = 18, buttonEdge = 12;
    row.withTokens = &Wallet::PriceButton(o, "With Token", Currency::Tokens, {1, 1}, button,
                                          {-buttonRight, -buttonEdge}, Palette::Teal);
    row.withDiamonds = &Wallet::PriceButton(o, "With Diamonds", Currency::Diamonds, {1, 0}, button,
                                            {-buttonRight, buttonEdge}, Palette::Accent);
    // The marks come after the buttons, so that the plate on the last one is drawn over them.
    constexpr float mark = 26, gap = 6;
    for (int i = 0; i < Marks; ++i) {
        const Vector2 at{24 + static_cast<float>(i) * (mark + gap), 22};
        Image& slot = Panel(o, "Level " + std::to_string(i + 1), {0, 0}, {mark, mark}, at, Palette::Locked, 6);
        Image& lit = Panel(slot.Object(), "Reached", {0.5f, 0.5f}, {mark, mark}, {0, 0}, color, 6);
        // Only the lit overlay is kept, in level order; hiding it uncovers the locked slot.
        row.marks.emplace_back(&lit.Object());
    }

    // The last mark carries a plate over both prices, so that a finished track reads as such rather than as two
    // buttons the player cannot afford.
    const Vector2 lastMark{24 + static_cast<float>(Marks - 1) * (mark + gap) + mark * 0.5f, 22 + mark * 0.5f};
    const Vector2 plate{button.x, RowSize.y - 2 * buttonEdge};
    // The centre from the row's bottom left is (527, 83). The plate's parent is the last mark, so
    // that mark's centre is subtracted: with five marks it is (165, 35), giving an offset of (362,
    // 48).
    const Vector2 plateCentre{RowSize.x - buttonRight - button.x * 0.5f, RowSize.y * 0.5f};
    Image& max = Panel(*row.marks.back(), "Max Level", {0.5f, 0.5f}, plate, plateCentre - lastMark, Palette::Locked,
                       plate.y * 0.25f);
    max.raycastTarget = false;
    Text(max.Object(), "MAX LEVEL", 34, color);
}

}  // namespace

void UpgradesTab(SceneObject& panel) {
    Text(Box(panel, "Title", {0.5f, 1}, {620, 80}, {0, -25}).Object(), "UPGRADES", 50, Palette::Text);
    auto& upgrades = panel.AddComponent<General::UpgradeSystem>();
    Track(panel, "DAMAGE", CloudSaveManager::DamageUpgradePercent, -110, Palette::Danger,
          {upgrades.damageUpgradeLevelIndicators, upgrades.upgradeDamageButtonWithTokens,
           upgrades.upgradeDamageButtonWithDiamonds});
    Track(panel, "HEALTH", CloudSaveManager::HealthUpgradePercent, -290, Color::Rgb(0x5ad469),
          {upgrades.healthUpgradeLevelIndicators, upgrades.upgradeHealthButtonWithTokens,
           upgrades.upgradeHealthButtonWithDiamonds});
    Track(panel, "SPEED", CloudSaveManager::SpeedUpgradePercent, -470, Palette::Teal,
          {upgrades.speedUpgradeLevelIndicators, upgrades.upgradeSpeedButtonWithTokens,
           upgrades.upgradeSpeedButtonWithDiamonds});
}

}  // namespace Content::Menu
