/*
 * Plays the in-game widgets on a host and its guests, each a whole app, and checks what each
 * device shows. HudRig gives the apps their interface template before a character spawns, since
 * spawning makes the owner's device build the interface. Damage, revives and game notices then go
 * through the game's own calls, and the tests read the buttons, images and labels that react. Code
 * that uses a device's services or singletons has to run inside that device's app, through In or
 * On.
 */
#include "session/hud/HUDWidgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "allocations/Allocations.h"
#include "characters/health/LevelRig.h"
#include "characters/states/LocomotionStates.h"
#include "core/ui/PopupMessageManager.h"
#include "engine/ui/Controls.h"

using Character::CharacterAbilityPoints;
using Character::CharacterBasic;
using Character::HealthSystem;
using namespace UI::PlayerHUD;

namespace {

// Widget colours are compared with these by EXPECT_EQ, without a tolerance.
constexpr Color Yellow{1, 0.92156863f, 0.015686275f, 1};
constexpr Color Gray{0.5f, 0.5f, 0.5f, 1};

/// Every widget on plain images and buttons; the second-chance panel starts hidden under its offer.
Template Widgets() {
    static Template widgets("In-game UI", [](SceneObject& root) {
        auto image = [](SceneObject& parent, const char* name) -> Image& {
            return parent.AddChild(name).AddComponent<Image>();
        };
        // The face image doubles as the button's target graphic, which is how the tests reach the
        // fill of an icon.
        auto button = [&](SceneObject& parent, const char* name) -> Button& {
            Image& face = image(parent, name);
            auto& b = face.Object().AddComponent<Button>();
            b.targetGraphic = &face;
            return b;
        };
        SceneObject& akimbo = root.AddChild("Akimbo");
        auto& a = akimbo.AddComponent<AkimboButton>();
        a.akimboButtonBackground = &image(akimbo, "Background");
        a.akimboButtonIcon = &button(akimbo, "Icon");
        SceneObject& special = root.AddChild("Special");
        auto& s = special.AddComponent<SpecialAttackButton>();
        s.specialAttackButtonBackground = &image(special, "Background");
        s.specialAttackButtonIcon = &button(special, "Icon");
        SceneObject& dash = root.AddChild("Dash");
        auto& d = dash.AddComponent<DashButton>();
        d.dashButtonBackground = &image(dash, "Background");
        d.dashButtonIcon = &button(dash, "Icon");
        SceneObject& pips = root.AddChild("Pips");
        auto& p = pips.AddComponent<RemainingDashIndicator>();
        p.dashIndicator1 = &image(pips, "1");
        p.dashIndicator2 = &image(pips, "2");
        p.dashIndicator3 = &image(pips, "3");
        // The component sits on the root and switches a child, so hiding the background leaves the
        // widget itself active and able to show it again.
        root.AddComponent<ReviveButton>().buttonBackground = &root.AddChild("Revive");
        root.AddComponent<HealthBar>().healthBarImage = &image(root, "Health");
        SceneObject& offer = root.AddChild("Offer");
        auto& o = offer.AddComponent<SecondChanceOffer>();
        SceneObject& panel = offer.AddChild("Panel");
        // Offer stays active while its panel is off, so the widget can open the panel when the
        // player falls.
        panel.SetActive(false);
        o.secondChanceUI = &panel;
        o.timerText = &panel.AddChild("Timer").AddComponent<Label>();
        o.countdownImage = &image(panel, "Ring");
        o.reviveWithDiamondButton = &button(panel, "Diamonds");
        // No text is given here; the price the tests find in this label comes from the widget.
        o.reviveWithDiamondButton->Object().AddChild("Cost").AddComponent<Label>();
    });
    return widgets;
}

/// A level whose interface holds every widget, with a toast service that shows on a safe area.
struct HudRig : LevelRig {
    TestApp& host;

    explicit HudRig(int clients = 0) : host(Host(clients)) {
        // Static storage lets the captureless lambda below reach this template.
        static Template toastService("Toasts", [](SceneObject& o) {
            auto& toasts = o.AddComponent<UI::PopupMessageManager>();
            toasts.textOnlyPopupTemplate = toasts.textWithBackgroundPopupTemplate =
                Template("Toast", [](SceneObject& t) { t.AddComponent<Label>(); });
        });
        // Each app is set up from inside, as the singletons answer for the app that is running.
        // The template has to be in place before the first spawn, or the manager would log an
        // error and build nothing.
        for (auto& app : apps)
            app->In([] {
                HUDManager::Instance()->inGameUITemplate = Widgets();
                SceneObject& safe = Application::Current().CreateObject("Safe Area");
                safe.AddComponent<RectTransform>();
                safe.AddComponent<SafeArea>();
                Instantiate(toastService);
            });
    }

    TestApp& Device(ClientId client) { return *apps[client]; }

    // The search includes inactive objects. Its result is dereferenced, so call this only after
    // the device has built its interface.
    template <class W>
    static W& Widget(TestApp& t) {
        W* w = nullptr;
        t.In([&] { w = FindObjectOfType<W>(true); });
        return *w;
    }
    static CharacterBasic& Own(TestApp& t) { return *Widget<HealthBar>(t).MainCharacterBasic; }
    static HealthSystem& Health(TestApp& t) { return *Own(t).GetComponent<HealthSystem>(); }
    static CharacterAbilityPoints& Points(TestApp& t) { return *Own(t).GetComponent<CharacterAbilityPoints>(); }

    // Damage is requested on the host's copy of the character, whoever owns it. The tests pass 999
    // as a sure kill, far above the 100 or 120 health in use.
    void Hurt(NetworkedObjectId id, int damage) {
        On(host, [&] {
            LevelRig::Health(host, id)->RequestTakeDamageServerRpc(damage, {}, 0, Character::WeaponType::Pistol);
        });
    }
    void Move(TestApp& t, Vector2 stick) {
        t.In([&] { Services::InputManager::Instance()->moveInput = stick; });
    }
    void SetDiamonds(TestApp& t, std::int64_t diamonds) {
        t.In([&] {
            auto save = CloudSaveManager::Instance();
            // A balance is set by adding the difference: 5 wanted with 4 held adds 1.
            save->AddDiamonds(diamonds - save->GetDiamonds());
        });
    }
    static std::int64_t Diamonds(TestApp& t) {
        std::int64_t d = 0;
        t.In([&] { d = CloudSaveManager::Instance()->GetDiamonds(); });
        return d;
    }
    static std::vector<std::string> Toasts(TestApp& t) {
        std::vector<std::string> texts;
        t.In([&] {
            // Toasts are picked by object name, because the interface has labels of its own, such
            // as the timer and the price.
            for (Label* l : FindObjectsOfType<Label>())
                if (l->Object().Name().starts_with("PopupMessage")) texts.push_back(l->Text());
        });
        return texts;
    }
};

/// A guest alone in the level, holding `diamonds`, whose character has just fallen: the offer is up.
struct FallenGuest : HudRig {
    NetworkedObjectId id;
    TestApp& client;
    SecondChanceOffer& offer;

    // Members are initialised in declaration order: the spawn makes the guest's interface, then
    // its app is looked up, then the offer inside it. The host has no character, so this one fall
    // means everyone is down.
    explicit FallenGuest(std::int64_t diamonds = 0)
        : HudRig(1), id(SpawnPlayer(1)), client(Device(1)), offer(Widget<SecondChanceOffer>(client)) {
        SetDiamonds(client, diamonds);
        Hurt(id, 999);
    }
};

/// Whether a button and its background show it can be used.
bool Available(const Ref<Button>& icon, const Ref<Image>& background) {
    // Checked on each call, so asking for availability also proves that the colour agrees with the
    // interactable flag.
    EXPECT_EQ(background->color, icon->interactable ? Color::White() : Gray);
    return icon->interactable;
}
bool Available(const DashButton& d) { return Available(d.dashButtonIcon, d.dashButtonBackground); }
bool Available(const SpecialAttackButton& s) {
    return Available(s.specialAttackButtonIcon, s.specialAttackButtonBackground);
}

}  // namespace

TEST(HUDWidgets, TheInterfaceOpensOnTheCharactersOwnDeviceWithItsStartingLook) {
    HudRig rig(1);
    rig.SpawnPlayer(1);
    TestApp& client = rig.Device(1);
    rig.host.In([] { EXPECT_EQ(FindObjectOfType<HealthBar>(true), nullptr) << "the host builds none for a guest"; });
    auto& akimbo = HudRig::Widget<AkimboButton>(client);
    EXPECT_FALSE(Available(akimbo.akimboButtonIcon, akimbo.akimboButtonBackground));  // an empty meter
    EXPECT_EQ(akimbo.akimboButtonIcon->targetGraphic->GetComponent<Image>()->fillAmount, 0);
    EXPECT_FALSE(Available(HudRig::Widget<SpecialAttackButton>(client)));  // standing still
    EXPECT_EQ(HudRig::Widget<HealthBar>(client).healthBarImage->fillAmount, 1);
    EXPECT_FALSE(HudRig::Widget<ReviveButton>(client).buttonBackground->ActiveSelf());
    auto& offer = HudRig::Widget<SecondChanceOffer>(client);
    EXPECT_FALSE(offer.secondChanceUI->ActiveSelf());
    EXPECT_EQ(offer.reviveWithDiamondButton->GetComponentInChildren<Label>(true)->Text(), "5");
}

TEST(HUDWidgets, DashPipsFillChargeByChargeAndTurnYellowWhenFull) {
    HudRig rig;
    rig.SpawnPlayer(0);
    TestApp& host = rig.host;
    auto& pips = HudRig::Widget<RemainingDashIndicator>(host);
    CharacterAbilityPoints& points = HudRig::Points(host);
    // Each case sets only the pips it names; charges come back over the frame, by at most a sixtieth.
    auto show = [&](float dashes) {
        host.In([&] { points.SetCurrentDashes(dashes); });
        host.Frame();
    };
    show(3.0f);
    EXPECT_EQ(pips.dashIndicator3->fillAmount, 1);
    EXPECT_EQ(pips.dashIndicator3->color, Yellow);
    // Pip n shows the charges above n - 1: 2.4 gives 2.4 - 2 = 0.4 on the third, while the second
    // is full and yellow.
    show(2.4f);
    EXPECT_NEAR(pips.dashIndicator3->fillAmount, 0.4f, 0.02f);
    EXPECT_EQ(pips.dashIndicator2->color, Yellow);
    EXPECT_EQ(pips.dashIndicator3->color, Color::White());
    // The half charge now belongs to the second pip, and the third has to drop back to empty from
    // about 0.4.
    show(1.5f);
    EXPECT_NEAR(pips.dashIndicator2->fillAmount, 0.5f, 0.01f);
    EXPECT_EQ(pips.dashIndicator3->fillAmount, 0);
    EXPECT_EQ(pips.dashIndicator1->color, Yellow);
    EXPECT_EQ(pips.dashIndicator2->color, Color::White());
    show(0.5f);
    EXPECT_NEAR(pips.dashIndicator1->fillAmount, 0.5f, 0.01f);
    EXPECT_EQ(pips.dashIndicator1->color, Color::White());
    EXPECT_EQ(pips.dashIndicator2->fillAmount, 0);
}

TEST(HUDWidgets, TheDashButtonIsAvailableOnlyWhileRunningWithAChargeLeft) {
    HudRig rig;
    const NetworkedObjectId id = rig.SpawnPlayer(0);
    TestApp& host = rig.host;
    auto& dash = HudRig::Widget<DashButton>(host);
    CharacterAbilityPoints& points = HudRig::Points(host);
    EXPECT_FALSE(Available(dash)) << "standing still";
    rig.Move(host, {1, 0});
    // A second of held stick takes the character from standing into RunState, which is asserted
    // before availability is judged.
    rig.RunFor(1);
    ASSERT_NE(dynamic_cast<Character::States::RunState*>(HudRig::Own(host).CurrentState().get()), nullptr);
    EXPECT_TRUE(Available(dash));
    host.In([&] { points.SetCurrentDashes(0.5f); });
    host.Frame();
    EXPECT_FALSE(Available(dash)) << "no whole charge";
    host.In([&] { points.SetCurrentDashes(3); });
    host.Frame();
    // The input is held for one frame, so a single dash starts and takes one of the 3 charges. The
    // 2 left would be enough, which leaves the dash state as the reason the button is off.
    host.In([&] { Services::InputManager::Instance()->dashInput = true; });
    host.Frame();
    host.In([&] { Services::InputManager::Instance()->dashInput = false; });
    host.Frame();
    ASSERT_NE(dynamic_cast<Character::States::DashState*>(HudRig::Own(host).CurrentState().get()), nullptr);
    EXPECT_FALSE(Available(dash)) << "dashing, with two charges left";
    rig.RunFor(1);
    EXPECT_TRUE(Available(dash)) << "running again";
    rig.Hurt(id, 999);
    EXPECT_FALSE(Available(dash)) << "dead";
}

TEST(HUDWidgets, TheSpecialAttackIsOfferedOnEnteringARunWithAFullMeterAndNotOnceUsed) {
    HudRig rig;
    rig.SpawnPlayer(0);
    TestApp& host = rig.host;
    auto& special = HudRig::Widget<SpecialAttackButton>(host);
    EXPECT_FALSE(Available(special));
    rig.Move(host, {0, 1});
    rig.RunFor(1);
    EXPECT_TRUE(Available(special)) << "running with a full meter";
    host.In([&] { Services::InputManager::Instance()->specialAttackInput = true; });
    host.Frame();
    host.In([&] { Services::InputManager::Instance()->specialAttackInput = false; });
    EXPECT_FALSE(Available(special)) << "spent";
    // Compared with the meter itself, not with a number, so the check holds whatever level the
    // attack leaves.
    EXPECT_EQ(special.specialAttackButtonIcon->targetGraphic->GetComponent<Image>()->fillAmount,
              HudRig::Points(host).SpecialAttackAbilityLevel());
    // Three seconds let the attack end and the run begin again, and entering the run offers the
    // attack anew.
    rig.RunFor(3);
    ASSERT_NE(dynamic_cast<Character::States::RunState*>(HudRig::Own(host).CurrentState().get()), nullptr);
    EXPECT_TRUE(Available(special)) << "running again: the meter stays full";
    rig.Move(host, {0, 0});
    rig.RunFor(0.5);
    EXPECT_FALSE(Available(special));
}

TEST(HUDWidgets, HealthFillIsTheShareOfMaximumOnTheOwnerAndOverOtherPlayers) {
    HudRig rig(1);
    TestApp& host = rig.host;
    NetworkedObjectId id = 0;
    // Spawned by hand so that maxHealth can be changed before the character goes on the network.
    rig.On(host, [&] {
        SceneObject& o = Instantiate(LevelRig::Player(), {}, Math::Identity);
        o.GetComponent<HealthSystem>()->maxHealth = 120;
        o.GetComponent<NetworkedObject>()->SpawnAsPlayerObject(1, false);
        id = o.GetComponent<NetworkedObject>()->Id();
    });
    // 120 - 90 = 30, and 30 / 120 = 0.25. A fill that assumed a maximum of 100 would show 0.3
    // instead.
    rig.Hurt(id, 90);
    EXPECT_EQ(HudRig::Health(rig.Device(1)).NetworkCurrentHealth(), 30);
    EXPECT_FLOAT_EQ(HudRig::Widget<HealthBar>(rig.Device(1)).healthBarImage->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(HudRig::Widget<UI::OverheadHealthBar>(host).healthBarForegroundImage->fillAmount, 0.25f);
    rig.Hurt(id, 999);
    EXPECT_EQ(HudRig::Widget<HealthBar>(rig.Device(1)).healthBarImage->fillAmount, 0);
}

TEST(HUDWidgets, TheReviveButtonShowsWhileAFallenTeamMateIsInReach) {
    HudRig rig(1);
    rig.SpawnPlayer(1, {0, 0, 0});
    // At 1.5 units the team mate is in reach from the start, so the fall alone makes the button
    // appear.
    const NetworkedObjectId fallen = rig.SpawnPlayer(0, {1.5f, 0, 0});
    auto& revive = HudRig::Widget<ReviveButton>(rig.Device(1));
    EXPECT_FALSE(revive.buttonBackground->ActiveSelf());
    rig.Hurt(fallen, 999);
    EXPECT_TRUE(revive.buttonBackground->ActiveSelf());
    rig.On(rig.host, [&] { LevelRig::Health(rig.host, fallen)->RequestReviveServerRpc(1.0f); });
    EXPECT_FALSE(revive.buttonBackground->ActiveSelf());
}

TEST(HUDWidgets, TheDashAndReviveWidgetsPollWithoutAllocating) {
    HudRig rig(1);
    rig.SpawnPlayer(1, {0, 0, 0});
    rig.Hurt(rig.SpawnPlayer(0, {1.5f, 0, 0}), 999);
    TestApp& client = rig.Device(1);
    rig.Move(client, {1, 0});
    client.Frames(5);
    client.In([&] {
        auto& dash = HudRig::Widget<DashButton>(client);
        auto& pips = HudRig::Widget<RemainingDashIndicator>(client);
        auto& revive = HudRig::Widget<ReviveButton>(client);
        CharacterAbilityPoints& points = HudRig::Points(client);
        // Counting starts when this object is made; the widgets are looked up above it so that the
        // searches are not counted.
        const AllocationCount count;
        // The values change which pips are full, partial or empty, so the count covers frames that
        // update the images.
        for (float dashes : {3.0f, 2.5f, 1.5f, 0.5f}) {
            points.SetCurrentDashes(dashes);
            RunFrameStep(dash);
            RunFrameStep(pips);
            RunFrameStep(revive);
        }
        EXPECT_EQ(count.Made(), 0);
        EXPECT_TRUE(revive.buttonBackground->ActiveSelf());
    });
}

TEST(HUDWidgets, TheOfferCountsDownFromTenOnceHoweverOftenEveryoneIsDownAndThenIsUsed) {
    FallenGuest rig;
    const NetworkedObjectId id = rig.id;
    TestApp& client = rig.client;
    SecondChanceOffer& offer = rig.offer;
    ASSERT_TRUE(offer.secondChanceUI->ActiveSelf());
    // Samples fall halfway between ticks: 9.5 seconds left shows 10, 8.5 shows 9, down to 0.5
    // showing 1. A countdown restarted by the repeated notice would break the sequence after the
    // 6.
    std::vector<std::string> shown{offer.timerText->Text()};
    EXPECT_NEAR(offer.countdownImage->fillAmount, 0.95f, 0.01f);  // half a second has passed
    // Every peer hears each all-down notice; a repeated one leaves the running countdown alone.
    for (int second = 1; second < 10; ++second) {
        rig.RunFor(1);
        shown.push_back(offer.timerText->Text());
        if (second == 4) client.In([] { Managers::GameManager::Instance()->TriggerAllPlayersDead(); });
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
    EXPECT_TRUE(offer.secondChanceUI->ActiveSelf());
    // The last half second runs out in here; the panel closes and the lapsed offer counts as the
    // used chance.
    rig.RunFor(1);
    EXPECT_FALSE(offer.secondChanceUI->ActiveSelf());
    EXPECT_TRUE(LevelRig::Health(rig.host, id)->IsSecondChanceUsed()) << "the client's mark reaches the host";
    EXPECT_EQ(rig.events[&rig.host].back(), "game over");
    // With the chance used, a further notice shows nothing.
    rig.On(client, [] { Managers::GameManager::Instance()->TriggerAllPlayersDead(); });
    EXPECT_FALSE(offer.secondChanceUI->ActiveSelf());
}

TEST(HUDWidgets, ADiamondReviveNeedsFiveDiamondsAndRaisesThePlayerAtFullHealth) {
    FallenGuest rig(4);
    const NetworkedObjectId id = rig.id;
    TestApp& client = rig.client;
    SecondChanceOffer& offer = rig.offer;
    // The refused click must leave the countdown running, so the fill is kept for comparison.
    const float left = offer.countdownImage->fillAmount;
    rig.On(client, [&] { offer.reviveWithDiamondButton->onClick.Raise(); });
    EXPECT_EQ(HudRig::Toasts(client), std::vector<std::string>{"Not enough diamonds!"});
    EXPECT_EQ(HudRig::Diamonds(client), 4);
    EXPECT_TRUE(offer.secondChanceUI->ActiveInHierarchy());
    EXPECT_LT(offer.countdownImage->fillAmount, left) << "still counting";
    rig.SetDiamonds(client, 5);
    // The same button works once the balance is enough: 5 - 5 = 0 diamonds, and health returns to
    // 100.
    rig.On(client, [&] { offer.reviveWithDiamondButton->onClick.Raise(); });
    EXPECT_EQ(HudRig::Diamonds(client), 0);
    EXPECT_EQ(HudRig::Toasts(client).back(), "Second Chance!");
    EXPECT_FALSE(offer.secondChanceUI->ActiveInHierarchy());
    EXPECT_EQ(LevelRig::Health(rig.host, id)->NetworkCurrentHealth(), 100);
    EXPECT_TRUE(HudRig::Health(client).IsSecondChanceUsed());
}

TEST(HUDWidgets, ARevivedPlayerLosesThePanelAndIsNeverCharged) {
    // Exactly the price is held, so the unchanged balance at the end cannot be put down to a lack
    // of diamonds.
    FallenGuest rig(5);
    TestApp& client = rig.client;
    SecondChanceOffer& offer = rig.offer;
    ASSERT_TRUE(offer.secondChanceUI->ActiveSelf());
    // Raised another way, as a watched advert does: the host's revive marks the chance used.
    HealthSystem& health = HudRig::Health(client);
    rig.On(client, [&] { health.RequestReviveServerRpc(1.0f); });
    EXPECT_FALSE(HudRig::Health(client).NetworkIsDead());
    EXPECT_FALSE(offer.secondChanceUI->ActiveSelf());
    // Called directly because the panel is already closed; a character that is up again is neither
    // charged nor shown a toast.
    rig.On(client, [&] { offer.ReviveWithDiamonds(); });
    EXPECT_EQ(HudRig::Diamonds(client), 5);
    EXPECT_TRUE(HudRig::Toasts(client).empty());
}
