/*
 * Works the main menu's wallet with clicks and keys: balances, windows that sell, upgrades, the
 * profile and the deletion of the saved game. The MenuWallet fixture puts scripted account, cloud
 * and web services in place before the first frame, and its tests then click objects by path, read
 * their labels and change balances through CloudSaveManager. Steps within a test build on one
 * another, since what one purchase leaves is spent by the next. The layout test uses an app of its
 * own, fills the balances to their limit and checks that nothing overlaps or runs out of its box.
 */
#include <gtest/gtest.h>

#include <limits>

#include "content/Scenes.h"
#include "core/flow/GameManager.h"
#include "core/ui/PopupMessageManager.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "platform/PlatformServices.h"
#include "progression/ScriptedPlatform.h"
#include "progression/save/CloudSaveManager.h"
#include "support/TestApp.h"

namespace {

/// The main menu on a scripted account that is signed in and has no saved game yet.
class MenuWallet : public ::testing::Test {
public:
    // The account is signed in and the services are set before time runs, so that the menu finds
    // them when it starts.
    MenuWallet() {
        account->signedIn = true;
        auto& services = PlatformServices::Of(t.app());
        services.account = account;
        services.cloud = std::make_shared<ScriptedCloudStore>();
        services.web = std::make_shared<ScriptedWeb>();
        t.RunFor(1);
    }

    // Asked for at each call instead of being kept, so it is right after a scene load too.
    CloudSaveManager& save() { return *CloudSaveManager::Instance(); }
    /// The shown object at this path of names, from the first shown object of its first name.
    SceneObject* Shown(std::string_view path) {
        // "Energy/Value" becomes a search for "Energy" and then for "Value" beneath it. Without a
        // slash, substr(0, npos) takes the whole path and the second search is skipped.
        const auto slash = path.find('/');
        SceneObject* o = t->FindObject(path.substr(0, slash));
        if (o && slash != std::string_view::npos) o = o->Find(path.substr(slash + 1));
        // Find also reaches hidden children, so the object and its parents must be active to count
        // as shown.
        return o && o->ActiveInHierarchy() ? o : nullptr;
    }
    /// Clicks the middle of the object's rectangle, then lets its window finish opening or closing.
    void Press(std::string_view path) {
        SceneObject* o = Shown(path);
        // The assertion leaves only this method: the test goes on after a failed press.
        ASSERT_NE(o, nullptr) << path;
        // The click goes to a screen position, so the rectangle has to be current.
        UiSystem::Current().Layout();
        const Vector2 at = o->GetComponent<RectTransform>()->ScreenRect().Center();
        InputSystem::Current().Feed(InputEvent::Mouse(InputEvent::Kind::MouseDown, at));
        t.Frame();
        InputSystem::Current().Feed(InputEvent::Mouse(InputEvent::Kind::MouseUp, at));
        t.RunFor(0.6);
    }
    // Waits as long as Press does, so a window closed by the key is gone when the next check runs.
    void Escape() {
        InputSystem::Current().Feed(InputEvent::KeyDown(Key::Escape));
        t.Frame();
        InputSystem::Current().Feed(InputEvent::KeyUp(Key::Escape));
        t.RunFor(0.6);
    }
    // A missing or hidden object gives a marker text, which makes the failed comparison readable.
    std::string Text(std::string_view path) {
        SceneObject* o = Shown(path);
        return o ? o->GetComponentInChildren<Label>()->Text() : "(hidden)";
    }
    // rfind with position 0 tests for a prefix, so a parent named "PopupMessage 2" would match as
    // well. Only labels directly beneath such a parent are taken.
    std::vector<std::string> Toasts() {
        std::vector<std::string> texts;
        for (Label* label : t->FindObjectsOfType<Label>())
            if (label->Object().Parent() && label->Object().Parent()->Name().rfind("PopupMessage", 0) == 0)
                texts.push_back(label->Text());
        return texts;
    }

    TestApp t{Content::BuildList()};
    // Shared with the app's services; the fixture keeps its own hold to read how many deletions
    // were asked for.
    std::shared_ptr<ScriptedAccount> account = std::make_shared<ScriptedAccount>();
};

TEST_F(MenuWallet, TheTopBarFollowsTheBalancesAndItsWindowsSellAndClose) {
    EXPECT_EQ(Text("Profile Banner"), "Ada");
    EXPECT_EQ(Shown("Sign In"), nullptr);
    // A new save starts with full energy, which the next steps rely on.
    EXPECT_EQ(Text("Energy/Value"), "30 / 30");
    EXPECT_EQ(Text("Energy Hint"), "Energy Full!");
    Press("Add Energy");
    EXPECT_EQ(Shown("Free Energy Window"), nullptr) << "nothing to offer at full energy";

    // Hosting without the energy for a game opens the free-energy window.
    save().AddEnergy(-25);
    Press("Host");
    ASSERT_NE(Shown("Free Energy Window"), nullptr);
    EXPECT_EQ(Text("Free Energy Window/Window/Diamond Choice/Pay With Diamonds"), "15");
    Press("Free Energy Window/Window/Diamond Choice/Pay With Diamonds");
    // The refusal leaves the window open: the same button is pressed again once there are
    // diamonds.
    EXPECT_EQ(Toasts().back(), "Not enough diamonds!");
    // The price is 15, so 20 diamonds leave 5, and the energy goes from 5 back to 30.
    save().AddDiamonds(20);
    EXPECT_EQ(Text("Diamonds/Value"), "20");
    Press("Free Energy Window/Window/Diamond Choice/Pay With Diamonds");
    EXPECT_EQ(Shown("Free Energy Window"), nullptr);
    EXPECT_EQ(Text("Energy/Value"), "30 / 30");
    EXPECT_EQ(Text("Diamonds/Value"), "5");

    // Back from a level that earned money, the bonus offer opens on the new menu.
    t->LoadScene("Level 1");
    t.RunFor(1);
    // The game is started before the money comes in, so that the 500 counts as earned in it.
    Managers::GameManager::Instance()->TriggerGameStart(1);
    save().AddMoney(500);
    t->LoadScene("Main Menu");
    t.RunFor(1);
    ASSERT_NE(Shown("Bonus Coin Window"), nullptr);
    EXPECT_EQ(Text("Bonus Coin Window/Window/Earned/Amount"), "+500");
    EXPECT_EQ(Text("Money/Value"), "500");
    Press("Bonus Coin Window/Window/Diamond Choice/Pay With Diamonds");
    EXPECT_EQ(Shown("Bonus Coin Window"), nullptr);
    // 500 were already in the balance, so the bonus adds 1,500, three times what was earned. It
    // costs the 5 diamonds left from the energy purchase.
    EXPECT_EQ(Text("Money/Value"), "2,000");
    EXPECT_EQ(Text("Diamonds/Value"), "0");

    // The upgrades tab: a damage level for ten diamonds lights the first mark.
    save().AddDiamonds(10);
    Press("Upgrades");
    // Checked before buying too, so that the mark's appearance is down to the purchase.
    EXPECT_EQ(Shown("Upgrades Panel/DAMAGE/Level 1/Reached"), nullptr);
    Press("Upgrades Panel/DAMAGE/With Diamonds");
    EXPECT_EQ(save().GetDamageUpgradeLevel(), 1);
    EXPECT_NE(Shown("Upgrades Panel/DAMAGE/Level 1/Reached"), nullptr);
    // One purchase lights one mark and no more.
    EXPECT_EQ(Shown("Upgrades Panel/DAMAGE/Level 2/Reached"), nullptr);
}

TEST_F(MenuWallet, TheProfileWindowShowsTheRecordAndDeletesTheSavedGameOnlyWhenConfirmed) {
    save().AddKill();
    save().AddMoneyToBalance(300);
    t.RunFor(3);  // the changes are saved
    Press("Profile Banner");
    ASSERT_NE(Shown("Profile Window"), nullptr);
    EXPECT_EQ(Text("Profile Window/Window/Player Name"), "Ada");
    EXPECT_EQ(Text("Profile Window/Window/KILLS/Value"), "1");
    Escape();
    EXPECT_EQ(Shown("Profile Window"), nullptr);

    Press("Profile Banner");
    Press("Delete Save");
    ASSERT_NE(Shown("Delete Confirmation"), nullptr);
    Escape();
    EXPECT_EQ(Shown("Delete Confirmation"), nullptr);
    EXPECT_NE(Shown("Profile Window"), nullptr) << "the back key closes the top window only";
    Press("Delete Save");
    Press("Keep Save");
    // Escape and the keep button have both been tried by now, and neither reached the account or
    // the balance.
    EXPECT_EQ(account->deletes, 0);
    EXPECT_EQ(save().GetMoney(), 300);

    Press("Delete Save");
    Press("Confirm Delete");
    // Gives the deletion time to finish before the windows and the balance are checked.
    t.RunFor(1);
    EXPECT_EQ(Shown("Delete Confirmation"), nullptr);
    EXPECT_EQ(Shown("Profile Window"), nullptr);
    // Exactly one request, although the confirmation has been opened three times.
    EXPECT_EQ(account->deletes, 1);
    // Read from the label, so the top bar must have followed the reset.
    EXPECT_EQ(Text("Money/Value"), "0");
}

/// Whether `inner` lies within `outer`, to a pixel.
bool Within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.x + inner.width <= outer.x + outer.width + 1 &&
           inner.y + inner.height <= outer.y + outer.height + 1;
}
// A strip thinner than one pixel in either direction is let through, however long: 0.5 by 300
// passes, although its area is 150.
bool Apart(const Rect& a, const Rect& b) {
    const Rect overlap = a.Intersect(b);
    return overlap.width < 1 || overlap.height < 1;
}
std::string Describe(const Rect& r) { return testing::PrintToString(std::vector<float>{r.x, r.y, r.width, r.height}); }

TEST(MenuWalletLayout, TheTopBarKeepsClearOfTheMenuAndItsNumbersFitFrom4By3To20By9) {
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{2400, 1080}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        TestApp t(Content::BuildList());
        Screen::SetSize(width, height);
        t.RunFor(1);
        auto& save = *CloudSaveManager::Instance();
        // The largest 64-bit value has 19 digits, which puts the number labels under the greatest
        // strain.
        constexpr auto Most = std::numeric_limits<std::int64_t>::max();
        save.AddMoneyToBalance(Most);
        save.AddDiamonds(Most);
        save.AddUpgradeTokens(Most);
        // Takes the energy below full, so that the bar isn't measured only in its resting state.
        save.UseEnergy();
        t.RunFor(1);
        UiSystem::Current().Layout();
        auto rect = [&](const char* name) { return t->FindObject(name)->GetComponent<RectTransform>()->ScreenRect(); };
        const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};

        const char* bar[] = {"Profile Banner", "Energy", "Money", "Diamonds", "Tokens"};
        for (const char* item : bar) {
            EXPECT_TRUE(Within(rect(item), screen)) << item << " " << Describe(rect(item));
            // Both loops run over the same array, so comparing the pointers is enough to keep an
            // item from being paired with itself.
            for (const char* other : bar)
                if (other != item) {
                    EXPECT_TRUE(Apart(rect(item), rect(other))) << item << " and " << other;
                }
            for (const char* menu : {"Title", "Tagline", "Main Panel", "Play Panel"})
                EXPECT_TRUE(Apart(rect(item), rect(menu)))
                    << item << " " << Describe(rect(item)) << " and " << menu << " " << Describe(rect(menu));
        }
        // Every text of the bar is drawn inside its own box, the longest balances too.
        for (Label* label : t->FindObject("Top Bar")->GetComponentsInChildren<Label>()) {
            const Rect box = label->Rect()->ScreenRect();
            // The glyphs are measured, not just the label's rectangle, which can sit in the right
            // place while a long number runs over its edge.
            for (const GlyphQuad& glyph : LayoutLabel(*label, box, label->Rect()->ScreenScale().y))
                EXPECT_TRUE(Within(glyph.rect, box)) << label->Text();
        }

        // Two toasts at once, the newer where the menu puts them and the older climbed above it, keep clear of
        // the bar and of the panels.
        auto toasts = UI::PopupMessageManager::Instance();
        toasts->ShowPopupMessage("Not enough energy to start a game!");
        toasts->ShowPopupMessage("Coming Soon: More Levels!");
        t.RunFor(0.5);
        UiSystem::Current().Layout();
        for (SceneObject* toast : t->FindObject("Safe Area")->Children()) {
            // The safe area holds other children as well; the name's prefix picks out the toasts.
            if (toast->Name().rfind("PopupMessage", 0) != 0) continue;
            const Rect r = toast->GetComponent<RectTransform>()->ScreenRect();
            for (const char* item :
                 {"Profile Banner", "Energy", "Money", "Diamonds", "Tokens", "Main Panel", "Play Panel"})
                EXPECT_TRUE(Apart(r, rect(item))) << item << " " << Describe(rect(item)) << " " << Describe(r);
        }

        for (const char* window :
             {"Profile Window", "Delete Confirmation", "Free Energy Window", "Bonus Coin Window"}) {
            // Reached through their parent, because the windows are hidden and a search from the
            // app would miss them.
            SceneObject* o = t->FindObject("Windows")->Find(window);
            o->SetActive(true);
            // Lets the opening animation end, so that the window is measured at its final size.
            t.RunFor(0.6);
            UiSystem::Current().Layout();
            const Rect r = o->Find("Window")->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_TRUE(Within(r, screen)) << window << " " << Describe(r);
            // Hidden again, so that the windows are measured one at a time.
            o->SetActive(false);
        }
    }
}

}  // namespace
