#include "content/scenes/menu/TopBar.h"

#include "content/scenes/menu/WalletWindows.h"
#include "content/ui/Palette.h"
#include "content/ui/Styles.h"
#include "progression/save/CloudSaveManager.h"
#include "progression/save/PlayGamesAuthenticator.h"
#include "progression/wallet/BalanceCounters.h"
#include "progression/wallet/DisableMe.h"
#include "session/menu/EnergyCounter.h"
#include "session/menu/LobbyUI.h"
#include "session/network/NetworkUI.h"

namespace Content::Menu {

using namespace Styles;
using Wallet::Currency;

namespace {

// Wide enough for a 9,999,999 balance in every chip and the whole energy countdown, and clear of the title
// from 4:3 on.
constexpr Vector2 BarSize{760, 180};
constexpr float RowHeight = 84;
constexpr float ProfileWidth = 330;
constexpr float EnergyWidth = BarSize.x - ProfileWidth - 16;

/// The sign-in button and, in its place once signed in, the player's banner, which opens the profile.
void Lobby(SceneObject& bar, PlayGamesAuthenticator& signIn, SceneObject& profile) {
    auto& lobby = bar.AddComponent<UI::LobbyUI>();
    lobby.playGamesAuthenticator = &signIn;
    lobby.playerProfilePopup = &profile;

    // The banner is up at first: a player already signed in keeps it, and a failed sign-in swaps it at once.
    Button& banner =
        MenuButton(bar, "Profile Banner", "", {0, 1}, {ProfileWidth, RowHeight}, {0, 0}, Palette::Panel, nullptr);
    SceneObject& face = banner.Object();
    face.GetComponent<Image>()->cornerRadius = 24;
    Label& name = *face.GetComponentInChildren<Label>(true);
    RectTransform& nameRect = *name.Rect();
    nameRect.anchorMin = {0, 0.42f};
    constexpr float nameLeft = RowHeight + 10, nameRight = 14;
    nameRect.sizeDelta = {-(nameLeft + nameRight), 0};
    nameRect.anchoredPosition = {(nameLeft - nameRight) * 0.5f, 0};
    name.fontSize = 34;
    name.alignment = TextAnchor::MiddleLeft;
    name.lineSpacing = 0.85f;
    name.shrinkToFit = true;                   // a long name takes two lines before it gets smaller
    auto save = CloudSaveManager::Instance();  // kept from an earlier visit, with the name it loaded
    name.SetText(save ? save->GetCurrentGameData().playerName : GameData{}.playerName);
    Text(Box(face, "Caption", {0, 0}, {ProfileWidth - nameLeft - nameRight, 30}, {nameLeft, 8}).Object(),
         "VIEW PROFILE", 20, Palette::Muted, TextAnchor::MiddleLeft);
    Image& avatar = Panel(face, "Avatar", {0, 0.5f}, {RowHeight - 16, RowHeight - 16}, {8, 0}, Color::White(),
                          (RowHeight - 16) * 0.5f);
    avatar.sprite = AvatarPlaceholder();
    avatar.raycastTarget = false;
    lobby.playerProfileBanner = &banner;
    lobby.playerNameInBanner = &name;

    Button& button = MenuButton(bar, "Sign In", "SIGN IN", {0, 1}, {ProfileWidth, RowHeight}, {0, 0},
                                Palette::Teal * 0.85f, nullptr);
    button.Object().SetActive(false);
    lobby.signInButton = &button;
    // A short note under the button while the sign-in is under way.
    RectTransform& note = Box(button.Object(), "Signing In", {0.5f, 0}, {ProfileWidth, 36}, {0, -44});
    Text(note.Object(), "Signing in...", 24, Palette::Muted);
    auto& hide = note.Object().AddComponent<General::DisableMe>();
    hide.timer = 3;
    hide.objectToDisable = &note.Object();
    note.Object().SetActive(false);
    button.onClick.Add(&button, [noteRef = Ref<SceneObject>(&note.Object())] {
        if (noteRef) noteRef->SetActive(true);
    });
}

/// Energy "12 / 30" with its add button, and the countdown under it.
void Energy(SceneObject& bar, UI::Network::NetworkUI& network, SceneObject& freeEnergy) {
    auto& counter = bar.AddComponent<General::EnergyCounter>();
    Label& value = Wallet::BalanceChip(bar, "Energy", Currency::Energy, {1, 1}, {EnergyWidth, RowHeight}, {0, 0});
    SceneObject& chip = *value.Object().Parent()->Parent();
    // The number over the countdown, both left of the add button.
    RectTransform& box = *value.Object().Parent()->GetComponent<RectTransform>();
    box.sizeDelta = {box.sizeDelta.x - (RowHeight - 6), 44};
    box.anchoredPosition.y = 13;
    value.fontSize = 36;
    RectTransform& hint = Box(chip, "Energy Hint", {0, 0.5f}, {box.sizeDelta.x, 28}, {box.anchoredPosition.x, -20});
    Label& countdown = Text(hint.Object(), "", 24, Palette::Muted, TextAnchor::MiddleLeft);
    countdown.wrap = false;
    countdown.shrinkToFit = true;
    Button& add = MenuButton(chip, "Add Energy", "+", {1, 0.5f}, {RowHeight - 10, RowHeight - 10}, {-5, 0},
                             Palette::Accent, nullptr);
    add.GetComponentInChildren<Label>(true)->fontSize = 50;
    counter.energyText = &value;
    counter.hintText = &countdown;
    counter.addEnergyButton = &add;
    counter.addEnergyPopup = &freeEnergy;
    counter.networkUI = &network;
}

/// Money, diamonds and upgrade tokens side by side, in chips of one width.
void Balances(SceneObject& bar) {
    constexpr float gap = 10, height = 76;
    constexpr float money = (BarSize.x - 2 * gap) / 3, diamonds = money, tokens = money;
    const float y = -(BarSize.y - height);
    bar.AddComponent<General::MoneyCounter>().moneyText =
        &Wallet::BalanceChip(bar, "Money", Currency::Money, {0, 1}, {money, height}, {0, y});
    bar.AddComponent<General::DiamondsCounter>().diamondText =
        &Wallet::BalanceChip(bar, "Diamonds", Currency::Diamonds, {0, 1}, {diamonds, height}, {money + gap, y});
    bar.AddComponent<General::UpgradeTokenCounter>().upgradeTokenText = &Wallet::BalanceChip(
        bar, "Tokens", Currency::Tokens, {0, 1}, {tokens, height}, {money + diamonds + 2 * gap, y});
}

}  // namespace

std::vector<BackKey::Window> TopBar(SceneObject& safeArea, SceneObject& canvas, PlayGamesAuthenticator& signIn,
                                    UI::Network::NetworkUI& network) {
    SceneObject& bar = Box(safeArea, "Top Bar", {1, 1}, BarSize, {-40, -24}).Object();
    const ProfileWindows profile = ProfileWindow(canvas);
    const Wallet::Modal freeEnergy = FreeEnergyWindow(canvas);
    const Wallet::Modal bonus = BonusCoinWindow(canvas);
    Lobby(bar, signIn, profile.profile.root);
    Energy(bar, network, freeEnergy.root);
    Balances(bar);
    return {{profile.confirmDelete.OpenTest(), profile.confirmDelete.Closer()},
            {profile.profile.OpenTest(), profile.profile.Closer()},
            {bonus.OpenTest(), bonus.Closer()},
            {freeEnergy.OpenTest(), freeEnergy.Closer()}};
}

}  // namespace Content::Menu
