/*
 * Builds the profile window with its delete confirmation, the energy offer and the coin offer, and
 * draws the picture used for a player without one. Each builder makes a modal, puts the component
 * that runs it on the modal's root, and hands that component the labels and buttons it has to fill
 * or watch. Both offers share Choices for their ad and diamond options. The modals are returned so
 * that the caller can open and close them.
 */
#include "content/scenes/menu/WalletWindows.h"

#include <cmath>

#include "content/scenes/menu/TopBar.h"
#include "content/ui/Adverts.h"
#include "content/ui/Palette.h"
#include "content/ui/Styles.h"
#include "core/ui/UIAnimator.h"
#include "engine/ui/Texture.h"
#include "progression/save/CloudSaveManager.h"
#include "progression/wallet/Offers.h"
#include "session/menu/LobbyUI.h"

namespace Content::Menu {

using namespace Styles;
using Wallet::Currency;

std::shared_ptr<Texture> AvatarPlaceholder() {
    // The circle centres and radii below are in pixels of a 96 by 96 picture, so a new size needs
    // new numbers there too.
    constexpr int size = 96;
    auto picture = std::make_shared<Texture>(size, size);
    const Color back = Palette::PanelEdge, figure = Palette::Teal;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distances are measured from pixel centres, hence the half; without it the figure
            // would sit half a pixel off.
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            const bool head = std::hypot(fx - 48, fy - 60) < 18;
            // Scaling x by 0.8 widens the circle into an ellipse reaching 28 / 0.8 = 35 to each
            // side. Its top is at 8 + 28 = 36, which leaves a gap of 6 below the head, whose
            // lowest point is 60 - 18 = 42.
            const bool shoulders = fy < 36 && std::hypot((fx - 48) * 0.8f, fy - 8) < 28;
            const Color c = head || shoulders ? figure : back;
            // Four bytes a pixel, row after row: x = 2, y = 1 starts at byte (96 + 2) * 4 = 392.
            std::uint8_t* p = &picture->pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = static_cast<std::uint8_t>(c.r * 255);
            p[1] = static_cast<std::uint8_t>(c.g * 255);
            p[2] = static_cast<std::uint8_t>(c.b * 255);
            p[3] = 255;
        }
    return picture;
}

namespace {

/// One statistic of the profile: its number over its name.
Ref<Label> Statistic(SceneObject& window, const char* name, Vector2 at) {
    Image& tile = Panel(window, name, {0.5f, 1}, {250, 110}, at, Palette::Night, 20);
    Text(Box(tile.Object(), "Name", {0.5f, 0}, {230, 30}, {0, 12}).Object(), name, 22, Palette::Muted);
    Label& value = Text(Box(tile.Object(), "Value", {0.5f, 1}, {230, 56}, {0, -10}).Object(), "0", 46, Palette::Text);
    // A long number stays on one line and shrinks instead of breaking inside the tile.
    value.wrap = false;
    value.shrinkToFit = true;
    return &value;
}

/// An offer's two ways to pay, side by side: the slot for its ad button on the left, the price in diamonds
/// with what it buys on the right.
Button& Choices(SceneObject& window, const char* adSlot, const char* placement, const char* adCaption,
                Ref<SceneObject> offer, const char* caption, float y) {
    // The options' centres lie 160 + 15 = 175 either side of the middle, leaving 30 between them
    // and a total width of 670, which both offer windows can hold.
    constexpr Vector2 option{320, 170};
    RectTransform& slot = Box(window, adSlot, {0.5f, 0.5f}, option, {-(option.x * 0.5f + 15), y});
    Text(Box(slot.Object(), "Caption", {0.5f, 1}, {option.x, 44}, {0, -6}).Object(), adCaption, 28, Palette::Text);
    // The ad button gets the offer's root object here, while the diamond button is returned for
    // the caller to store in its offer component.
    Adverts::WatchAdButtonFor(slot.Object(), placement, offer, {0.5f, 0}, {280, 80}, {0, 40});
    RectTransform& side = Box(window, "Diamond Choice", {0.5f, 0.5f}, option, {option.x * 0.5f + 15, y});
    Text(Box(side.Object(), "Caption", {0.5f, 1}, {option.x, 44}, {0, -6}).Object(), caption, 28, Palette::Text);
    return Wallet::PriceButton(side.Object(), "Pay With Diamonds", Currency::Diamonds, {0.5f, 0}, {280, 96}, {0, 12},
                               Palette::Accent);
}

}  // namespace

ProfileWindows ProfileWindow(SceneObject& canvas) {
    Wallet::Modal profile = Wallet::ModalWindow(canvas, "Profile Window", {860, 700}, "PROFILE");
    SceneObject& w = profile.window;
    auto& stats = profile.root.AddComponent<UI::PlayerProfileStatsProvider>();
    // A corner radius of 75, half the side, makes the picture round.
    Image& avatar = Panel(w, "Avatar", {0, 1}, {150, 150}, {60, -130}, Color::White(), 75);
    avatar.sprite = AvatarPlaceholder();
    stats.playerAvatar = &avatar;
    Label& name = Text(Box(w, "Player Name", {0, 1}, {560, 90}, {240, -160}).Object(), "", 56, Palette::Text,
                       TextAnchor::MiddleLeft);
    name.wrap = false;
    name.shrinkToFit = true;
    stats.playerName = &name;
    // Tiles of 250 by 110 stand 265 apart across and 125 down, so the gaps are 15 both ways; a
    // wider tile needs wider steps.
    stats.kills = Statistic(w, "KILLS", {-265, -310});
    stats.deaths = Statistic(w, "DEATHS", {0, -310});
    stats.highestLevel = Statistic(w, "HIGHEST LEVEL", {265, -310});
    stats.wins = Statistic(w, "WINS", {-265, -435});
    stats.gamesPlayed = Statistic(w, "GAMES PLAYED", {0, -435});
    stats.revives = Statistic(w, "REVIVES", {265, -435});

    // The confirmation is made before the delete button below, because that button's handler
    // captures its root.
    Wallet::Modal confirm = Wallet::ModalWindow(canvas, "Delete Confirmation", {760, 460}, "DELETE SAVED GAME?");
    Text(Box(confirm.window, "Message", {0.5f, 1}, {640, 140}, {0, -130}).Object(),
         "Your money, diamonds, upgrades and skins will be gone for good.", 32, Palette::Muted);
    MenuButton(profile.window, "Delete Save", "DELETE SAVED GAME", {0.5f, 0}, {440, 80}, {0, 40}, Palette::Locked,
               [confirmRoot = Ref<SceneObject>(&confirm.root)] {
                   if (confirmRoot) confirmRoot->SetActive(true);
               });
    // The handlers outlive this function, so they capture the closers by value; a reference to
    // these locals would dangle after the return.
    auto closeConfirm = confirm.Closer(), closeProfile = profile.Closer();
    MenuButton(confirm.window, "Keep Save", "KEEP IT", {0.5f, 0}, {280, 90}, {-160, 45}, Palette::PanelEdge,
               closeConfirm);
    MenuButton(confirm.window, "Confirm Delete", "DELETE", {0.5f, 0}, {280, 90}, {160, 45}, Palette::Danger,
               [closeConfirm, closeProfile] {
                   // Without a save manager the deletion is skipped, and both windows close all
                   // the same.
                   if (auto save = CloudSaveManager::Instance()) save->DeleteCloudSave();
                   closeConfirm();
                   closeProfile();
               });
    return {profile, confirm};
}

Wallet::Modal FreeEnergyWindow(SceneObject& canvas) {
    Wallet::Modal modal = Wallet::ModalWindow(canvas, "Free Energy Window", {780, 520}, "MORE ENERGY");
    Text(Box(modal.window, "Message", {0.5f, 1}, {680, 50}, {0, -125}).Object(), "Each game takes 10 energy.", 32,
         Palette::Muted);
    // The component sits on the root, the same object that Choices receives as the offer, and not
    // on the inner window.
    auto& offer = modal.root.AddComponent<General::EnergyOffer>();
    offer.claimEnergyWithDiamond =
        &Choices(modal.window, FreeEnergyAdSlot, Adverts::FreeEnergy, "+10 ENERGY", &modal.root, "FILL TO FULL", -80);
    return modal;
}

Wallet::Modal BonusCoinWindow(SceneObject& canvas) {
    Wallet::Modal modal = Wallet::ModalWindow(canvas, "Bonus Coin Window", {780, 640}, "LEVEL REWARD");
    SceneObject& w = modal.window;
    Text(Box(w, "Caption", {0.5f, 1}, {680, 40}, {0, -120}).Object(), "YOU EARNED", 28, Palette::Muted);
    RectTransform& earned = Box(w, "Earned", {0.5f, 1}, {600, 100}, {0, -165});
    // "+0" only holds the place until the offer component, given this label below, writes the
    // amount.
    Label& coins =
        Text(Box(earned.Object(), "Amount", {0.5f, 0.5f}, {600, 100}).Object(), "+0", 80, Color::Rgb(0xf5b82e));
    coins.wrap = false;
    coins.shrinkToFit = true;
    auto& offer = modal.root.AddComponent<General::BonusCoinOffer>();
    offer.earnedCoinsText = &coins;
    // At -100 the options end 320 - 100 - 85 = 135 above the window's bottom, clear of the refusal
    // button, whose top is at 30 + 70 = 100.
    offer.claimBonusWithDiamond = &Choices(w, BonusCoinAdSlot, Adverts::DoubleEarnings, "TWICE AS MUCH MORE",
                                           &modal.root, "GET 3 TIMES MORE", -100);
    // Refusing only closes the window; no claim is made here.
    MenuButton(w, "No Thanks", "NO THANKS", {0.5f, 0}, {280, 70}, {0, 30}, Palette::PanelEdge, modal.Closer());
    return modal;
}

}  // namespace Content::Menu
