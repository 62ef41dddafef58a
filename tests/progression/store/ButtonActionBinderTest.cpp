/*
 * Exercises ButtonActionBinder through button clicks and direct calls, and reads the effects back
 * from the save manager, the toasts, the windows and the log. The fixture builds a button whose
 * binder already holds its action, and binding is complete when the object comes back, so a click
 * can follow at once. Balances live in a manager that outlasts a single button, so they are set
 * before the click. Toasts and windows are read a frame later.
 */
#include "progression/store/ButtonActionBinder.h"

#include <gtest/gtest.h>

#include "engine/ui/Controls.h"
#include "progression/SaveFixture.h"

namespace {

using General::ButtonActionBinder;
using Methods = ButtonActionBinder::Methods;

class Binder : public SaveFixture {
public:
    /// A button carrying a binder for `method`.
    ButtonActionBinder& Make(Methods method) {
        // The method is stored while the template is being built, so the binder has it when it
        // binds.
        SceneObject& object = Instantiate(Template("Shop Button", [method](SceneObject& root) {
            root.AddComponent<Button>();
            root.AddComponent<ButtonActionBinder>().method = method;
        }));
        return *object.GetComponent<ButtonActionBinder>();
    }
    static void Click(ButtonActionBinder& binder) { binder.Object().GetComponent<Button>()->onClick.Raise(); }
    void Balances(std::int64_t diamonds, std::int32_t energy) {
        manager().SetDiamonds(diamonds);
        // Energy is moved by a difference: with 30 in the meter and 4 wanted, this adds -26.
        manager().AddEnergy(energy - manager().GetCurrentEnergy());
    }
};

TEST_F(Binder, DiamondActionsPayOnlyForWhatTheyGive) {
    // A null toast means silence is expected. The 4000 coins cost 48, so 50 diamonds leave 2; 239
    // do not reach the price of 25000 coins and stay untouched.
    const struct {
        Methods method;
        std::int64_t diamonds;
        std::int32_t energy;
        std::int64_t diamondsAfter, moneyAfter;
        std::int32_t energyAfter;
        const char* toast;
    } cases[] = {
        {Methods::SpendDiamondsFor1500Coins, 12, 30, 0, 1500, 30, nullptr},
        {Methods::SpendDiamondsFor4000Coins, 50, 30, 2, 4000, 30, nullptr},
        {Methods::SpendDiamondsFor12000Coins, 120, 30, 0, 12000, 30, nullptr},
        {Methods::SpendDiamondsFor25000Coins, 239, 30, 239, 0, 30, "Not Enough Diamonds! "},
        {Methods::SpendDiamondsFor60000Coins, 490, 30, 0, 60000, 30, nullptr},
        {Methods::SpendDiamondsForEnergy, 15, 4, 0, 0, 30, nullptr},
        {Methods::SpendDiamondsForEnergy, 14, 4, 14, 0, 4, "Not Enough Diamonds! "},
        {Methods::SpendDiamondsForEnergy, 15, 30, 15, 0, 30, "Energy Full!"},  // a full meter costs nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method));
        ButtonActionBinder& binder = Make(c.method);
        // Coins from an earlier row would add to this one, so the purse is emptied and moneyAfter
        // can be an absolute figure.
        manager().SpendMoney(manager().GetMoney());
        Balances(c.diamonds, c.energy);
        // Toasts of earlier rows may still be up, so the check is on growth.
        const std::size_t toasts = Toasts().size();
        Click(binder);
        EXPECT_EQ(manager().GetDiamonds(), c.diamondsAfter);
        EXPECT_EQ(manager().GetMoney(), c.moneyAfter);
        EXPECT_EQ(manager().GetCurrentEnergy(), c.energyAfter);
        t.Frame();
        const auto shown = Toasts();
        if (c.toast) {
            ASSERT_EQ(shown.size(), toasts + 1);
            EXPECT_EQ(shown.back(), c.toast);
        } else {
            EXPECT_EQ(shown.size(), toasts);
        }
        Destroy(binder.Object());
    }
}

TEST_F(Binder, TheReviveNeedsACharacterAndTheBonusNeedsNoWords) {
    EarnInALevel(40);
    // The actions under test are called directly, so the method bound to the click plays no part.
    ButtonActionBinder& binder = Make(Methods::ButtonClickSound);
    Balances(5, 30);
    binder.SpendDiamondsForRevive();
    EXPECT_EQ(manager().GetDiamonds(), 5) << "outside a level there is nobody to revive and nothing is charged";

    binder.SpendDiamondsForBonusCoins();
    EXPECT_EQ(manager().GetMoney(), 40 + 120);
    EXPECT_EQ(manager().GetDiamonds(), 0);
    // With no diamonds left the second call changes nothing: the coins stay at 40 + 120 = 160.
    binder.SpendDiamondsForBonusCoins();
    EXPECT_EQ(manager().GetMoney(), 160);
    t.Frame();
    EXPECT_TRUE(Toasts().empty());
}

TEST_F(Binder, AButtonWithoutAnActionSaysSoAndAnUnknownOneIsRefused) {
    // The expectation comes before Make because the binder logs while it is being built.
    t.log().ExpectWarning("[ButtonEvents] No method assigned to button on Shop Button");
    ButtonActionBinder& idle = Make(Methods::None);
    EXPECT_EQ(idle.Object().GetComponent<Button>()->onClick.Count(), 0);
    t.log().ExpectError("method: Unhandled method type");
    ButtonActionBinder& broken = Make(static_cast<Methods>(2));
    EXPECT_EQ(broken.Object().GetComponent<Button>()->onClick.Count(), 0);

    ButtonActionBinder& maintenance = Make(Methods::ShowMaintenancePopup);
    t.log().ExpectWarning("SafeArea transform not found");  // the window service finds it at its first window
    Click(maintenance);
    t.Frame();
    EXPECT_EQ(Windows(),
              std::vector<std::string>{
                  "Under Maintenance: This feature is currently under maintenance. Please check back later."});
    Click(Make(Methods::QuitApplication));
    t.Frame();
    EXPECT_TRUE(t->QuitRequested());
}

TEST_F(Binder, QuickTapsLeaveTheButtonAtItsRestScale) {
    ButtonActionBinder& binder = Make(Methods::ButtonClickSound);
    SceneObject& object = binder.Object();
    for (int tap = 0; tap < 5; ++tap) {
        binder.OnPointerDown();
        // Each tap starts before the last release tween has ended. Were the rest scale read afresh
        // at such a press, it would be caught below 1 and the button would shrink tap by tap.
        t.Frames(3);
        binder.OnPointerUp();
        t.Frames(2);  // the release tween is still under way
        EXPECT_LT(object.LocalScale().x, 1.0f);
    }
    t.RunFor(0.5);
    EXPECT_NEAR(object.LocalScale().x, 1.0f, 1e-4f) << "back at rest, not at a scale caught mid-tween";

    binder.OnPointerDown();
    binder.OnPointerDown();  // a second press before the release is ignored
    t.RunFor(0.3);
    // One press settles at 0.85; a second applied on top would give 0.85 * 0.85 = 0.7225.
    EXPECT_NEAR(object.LocalScale().x, 0.85f, 1e-4f);
    binder.OnPointerUp();
    t.RunFor(0.5);

    object.GetComponent<Button>()->SetInteractable(false);
    binder.OnPointerDown();
    t.RunFor(0.3);
    EXPECT_NEAR(object.LocalScale().x, 1.0f, 1e-4f) << "a button that cannot be pressed does not move";

    // A scale set from outside at rest becomes the new rest scale.
    object.GetComponent<Button>()->SetInteractable(true);
    object.SetLocalScale({2, 2, 2});
    // Press and release with no frame between them must still end at the new rest scale.
    binder.OnPointerDown();
    binder.OnPointerUp();
    t.RunFor(0.5);
    EXPECT_NEAR(object.LocalScale().x, 2.0f, 1e-4f);
}

}  // namespace
