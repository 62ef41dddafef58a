#include "content/scenes/menu/MenuTabs.h"
#include "content/ui/Palette.h"
#include "content/ui/Styles.h"
#include "content/ui/Wallet.h"
#include "core/audio/AudioManager.h"
#include "engine/base/Text.h"
#include "progression/store/ButtonActionBinder.h"
#include "progression/store/IAPManager.h"
#include "session/menu/SelectionWidgets.h"

namespace Content::Menu {

namespace {

using namespace Styles;
using General::ButtonActionBinder;
using Action = ButtonActionBinder::Methods;

constexpr Vector2 TileSize{124, 118};
constexpr float TileStep = 131;

/// A pack: its amount in large type over what it is, on a rounded tile. The price goes on the strip at the
/// bottom, in diamonds on a diamond-coloured strip; its label is returned so that a store can write it.
std::pair<Button&, Label&> Tile(SceneObject& row, int index, const std::string& amount, const char* what,
                                const std::string& price, Color color, Color stripColor, bool inDiamonds) {
    const float x = TileStep * (static_cast<float>(index) - 2);
    Image& face = Panel(row, std::string(what) + " " + amount, {0.5f, 1}, TileSize, {x, 0}, color, 20);
    SceneObject& tile = face.Object();
    Text(Box(tile, "Amount", {0.5f, 1}, {TileSize.x, 44}, {0, -10}).Object(), amount, 34, Palette::Text);
    Text(Box(tile, "What", {0.5f, 1}, {TileSize.x, 24}, {0, -52}).Object(), what, 19, Palette::Text * 0.85f);
    Image& strip = Panel(tile, "Price", {0.5f, 0}, {TileSize.x - 12, 34}, {0, 6}, stripColor, 14);
    strip.raycastTarget = false;
    Label& priceText = Text(strip.Object(), price, 22, Palette::Text);
    priceText.wrap = false;
    priceText.shrinkToFit = true;
    if (inDiamonds) {
        Wallet::Icon(strip.Object(), Wallet::Currency::Diamonds, {0, 0.5f}, 26, {6, 0});
        priceText.Rect()->sizeDelta = {-40, 0};
        priceText.Rect()->anchoredPosition = {14, 0};
    }
    auto& button = tile.AddComponent<Button>();
    button.targetGraphic = &face;
    button.onClick.Add(&button, [] {
        if (auto audio = Managers::AudioManager::Instance()) audio->PlayClickSound();
    });
    return {button, priceText};
}

void Binder(Button& button, Action action) { button.Object().AddComponent<ButtonActionBinder>().method = action; }

void Heading(SceneObject& panel, const char* text, float y) {
    Text(Box(panel, text, {0.5f, 1}, {620, 36}, {0, y}).Object(), text, 28, Palette::Muted, TextAnchor::MiddleLeft);
}

/// Five coin packs, paid in diamonds. A press on a pack chooses it: it is ringed and shows its buy button, which
/// spends the diamonds; a press on the chosen pack again lets go of the choice. So a stray touch never spends.
void CoinPacks(SceneObject& panel) {
    Heading(panel, "COINS FOR DIAMONDS", -100);
    SceneObject& row = Box(panel, "Coin Packs", {0.5f, 1}, {660, TileSize.y}, {0, -140}).Object();
    auto& choice = row.AddComponent<General::ToggleSelectionSystem>();
    const struct {
        std::int64_t coins, diamonds;
        Action action;
    } packs[] = {{1500, 12, Action::SpendDiamondsFor1500Coins},
                 {4000, 48, Action::SpendDiamondsFor4000Coins},
                 {12000, 120, Action::SpendDiamondsFor12000Coins},
                 {25000, 240, Action::SpendDiamondsFor25000Coins},
                 {60000, 490, Action::SpendDiamondsFor60000Coins}};
    for (int i = 0; i < 5; ++i) {
        const auto& pack = packs[i];
        Button& button = Tile(row, i, Text::Grouped(pack.coins), "COINS", std::to_string(pack.diamonds),
                              Palette::Accent, Palette::Night * 0.9f, true)
                             .first;
        SceneObject& tile = button.Object();
        Image& ring = Panel(tile, "Chosen", {0.5f, 0.5f}, TileSize + Vector2{12, 12}, {0, 0}, Palette::Text, 26);
        ring.outline = 5;
        ring.raycastTarget = false;
        ring.Object().SetActive(false);
        // The buy button takes the price strip's place, with the price on it; the rest of the tile lets go.
        Button& buy = MenuButton(tile, "Buy", "BUY " + std::to_string(pack.diamonds), {0.5f, 0}, {TileSize.x - 12, 34},
                                 {0, 6}, Palette::Teal, nullptr);
        Label& caption = *buy.GetComponentInChildren<Label>();
        caption.fontSize = 21;
        caption.wrap = false;
        caption.shrinkToFit = true;
        caption.Rect()->sizeDelta = {-40, 0};
        caption.Rect()->anchoredPosition = {14, 0};
        Wallet::Icon(buy.Object(), Wallet::Currency::Diamonds, {0, 0.5f}, 26, {6, 0});
        Binder(buy, pack.action);
        buy.Object().SetActive(false);
        choice.selectionButtons.emplace_back(&button);
        choice.selectionIndicators.emplace_back(&ring.Object());
        choice.buttonToAppearOnSelection.emplace_back(&buy.Object());
    }
}

/// Five diamond packs, sold by the store at its own prices.
void DiamondPacks(SceneObject& panel) {
    Heading(panel, "DIAMOND PACKS", -275);
    SceneObject& row = Box(panel, "Diamond Packs", {0.5f, 1}, {660, TileSize.y}, {0, -315}).Object();
    auto& store = row.AddComponent<General::Character::IAPManager>();
    const struct {
        std::int64_t diamonds;
        Ref<Button>* button;
        Ref<Label>* price;
    } packs[] = {{2500, &store.buy2500Button, &store.tmp2500},
                 {4000, &store.buy4000Button, &store.tmp4000},
                 {8000, &store.buy8000Button, &store.tmp8000},
                 {20000, &store.buy20000Button, &store.tmp20000},
                 {32000, &store.buy32000Button, &store.tmp32000}};
    for (int i = 0; i < 5; ++i) {
        auto [button, price] = Tile(row, i, Text::Grouped(packs[i].diamonds), "DIAMONDS", "Loading...",
                                    Palette::Teal * 0.8f, Palette::Night * 0.9f, false);
        *packs[i].button = &button;
        *packs[i].price = &price;
    }
}

}  // namespace

void ShopTab(SceneObject& panel) {
    Text(Box(panel, "Title", {0.5f, 1}, {620, 80}, {0, -25}).Object(), "SHOP", 50, Palette::Text);
    CoinPacks(panel);
    DiamondPacks(panel);

    Button& refill = MenuButton(panel, "Refill Energy", "REFILL ENERGY  -  15 DIAMONDS", {0.5f, 1}, {620, 76},
                                {0, -458}, Palette::Accent, nullptr);
    Binder(refill, Action::SpendDiamondsForEnergy);

    // The odds and ends: an advert between screens, the events that are not open yet, and leaving the game.
    const struct {
        const char* name;
        const char* caption;
        Color color;
        Action action;
    } extras[] = {{"Advert", "ADVERT", Palette::PanelEdge, Action::InterstitialAd},
                  {"Events", "EVENTS", Palette::PanelEdge, Action::ShowMaintenancePopup},
                  {"Quit Game", "QUIT", Palette::Locked, Action::QuitApplication}};
    for (int i = 0; i < 3; ++i) {
        Button& button = MenuButton(panel, extras[i].name, extras[i].caption, {0.5f, 1}, {196, 72},
                                    {-212.0f + 212.0f * static_cast<float>(i), -556}, extras[i].color, nullptr);
        Binder(button, extras[i].action);
    }
}

}  // namespace Content::Menu
