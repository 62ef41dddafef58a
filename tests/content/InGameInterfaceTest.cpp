/*
 * Builds scenes that hold the level's interface and checks it as a player meets it: its layout at
 * three screen shapes, its captions and bindings, its thumb controls, its drawn pixels and its
 * opening hint. Build brings a new app to the point where widgets can be found and measured, so
 * tests call it before they look anything up. Positions come from RectTransform after a UiSystem
 * layout. Presses are fed to InputSystem as mouse events and take effect in the next frame. Tests
 * that read the player's input need LevelWithInput, since Level has no input service.
 */
#include "content/ui/InGameInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/input/PlayerActions.h"
#include "core/input/InputManager.h"
#include "core/ui/PopupMessageManager.h"
#include "core/ui/UIAnimator.h"
#include "engine/animation/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PlayerInput.h"
#include "engine/input/Screen.h"
#include "engine/render/Display.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "session/hud/HUDManager.h"
#include "session/hud/HUDWidgets.h"
#include "support/Offscreen.h"

namespace {

/// A level holding only its interface, built as for a player who has just spawned.
std::vector<SceneDefinition> Level() {
    return {{"Level 1", [](Scene& s) { Content::LevelInterface(s); }}};
}

/// The same, with the input service that the thumb controls feed.
std::vector<SceneDefinition> LevelWithInput() {
    return {{"Level 1", [](Scene& s) {
                 SceneObject& input = s.AddObject("InputManager");
                 input.AddComponent<PlayerInput>().actions = Content::PlayerActions();
                 input.AddComponent<Services::InputManager>();
                 Content::LevelInterface(s);
             }}};
}

// The first frame starts the scene, and only then is the HUD manager dereferenced. The number of
// frames matters: the hint test expects its animator to be still off after these three and on
// after one more. The closing layout makes the rectangles current for the caller.
void Build(TestApp& t) {
    t.Frame();
    UI::PlayerHUD::HUDManager::Instance()->SetMainCharacterBasic(nullptr);
    t.Frames(2);
    UiSystem::Current().Layout();
}

// One unit of slack on each side absorbs rounding: on a screen 1280 wide, a right edge at 1281
// passes and one at 1281.5 fails.
bool Within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.x + inner.width <= outer.x + outer.width + 1 &&
           inner.y + inner.height <= outer.y + outer.height + 1;
}

/// The smallest rectangle around both.
Rect Around(const Rect& a, const Rect& b) {
    const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    // The far edges are compared as positions, then turned back into sizes: x 10 with width 20 and
    // x 25 with width 30 give x 10 and width 55 - 10 = 45.
    return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

std::string Describe(const Rect& r) { return testing::PrintToString(std::vector<float>{r.x, r.y, r.width, r.height}); }

}  // namespace

TEST(InGameInterface, ItsControlsStayOnScreenAndApartFrom4By3To20By9) {
    // These are 16:9, 4:3 and 20:9. Each size gets its own app, so no toast or opened panel
    // carries over to the next.
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{2400, 1080}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        TestApp t(Level());
        // Set before Build, so that its layout already works with this size.
        Screen::SetSize(width, height);
        Build(t);
        // The revive button is laid out only while shown.
        t->FindObject("Revive Holder")->Children().front()->SetActive(true);
        UiSystem::Current().Layout();
        const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
        // Filled as the loop runs: each control is compared with those before it, which checks
        // each pair once.
        std::vector<std::pair<const char*, Rect>> controls;
        for (const char* name :
             {"Left Stick", "Right Stick", "Akimbo", "Special", "Dash", "Revive", "Dash Pips", "Health Bar", "Quit"}) {
            SceneObject* o = t->FindObject(name);
            ASSERT_NE(o, nullptr) << name;
            Rect r = o->GetComponent<RectTransform>()->ScreenRect();
            // A key caption counts as part of its control, so that one reaching beyond the button
            // is held to the same limits.
            if (SceneObject* key = o->Find("Key")) r = Around(r, key->GetComponent<RectTransform>()->ScreenRect());
            EXPECT_TRUE(Within(r, screen)) << name << " " << Describe(r);
            for (auto& [other, o2] : controls) {
                // Edges may touch. A sliver from rounding passes while its area stays below one:
                // 0.01 by 90 is 0.9.
                const Rect overlap = r.Intersect(o2);
                EXPECT_LT(overlap.width * overlap.height, 1) << name << " and " << other;
            }
            controls.emplace_back(name, r);
        }
        // Two toasts at once, the newer where the level puts them and the older climbed above it: neither
        // covers a control.
        auto toasts = UI::PopupMessageManager::Instance();
        toasts->ShowPopupMessageWithBackground("Level 1", 0);
        toasts->ShowPopupMessage("Not enough diamonds!");
        // Long enough for both toasts to take their places, short enough that neither has gone:
        // the count below needs both.
        t.RunFor(0.5);
        UiSystem::Current().Layout();
        int shown = 0;
        for (auto* toast : t->FindObjectsOfType<UI::Animator::PopupAnimator>()) {
            const Rect r = toast->GetComponent<RectTransform>()->ScreenRect();
            ++shown;
            for (auto& [name, control] : controls) {
                const Rect overlap = r.Intersect(control);
                EXPECT_LT(overlap.width * overlap.height, 1) << toast->Object().Name() << " and " << name;
            }
        }
        // Without this count, the loop would pass just as well with no toast on screen.
        EXPECT_EQ(shown, 2);
        // FindObject gives null for hidden objects, so the panel must be shown before its window
        // is looked up.
        t->FindObject("Second Chance")->Children().front()->SetActive(true);
        UiSystem::Current().Layout();
        const Rect offer = t->FindObject("Offer Window")->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_TRUE(Within(offer, screen)) << Describe(offer);
    }
}

TEST(InGameInterface, EachActionButtonShowsItsKeyAndIsBoundToItsOnScreenControl) {
    TestApp t(Level());
    Build(t);
    // Each entry holds the object's name, the control it feeds and the caption on its key.
    for (auto [name, control, key] : {std::tuple{"Akimbo", "Akimbo", "Q"}, std::tuple{"Special", "Special", "SHIFT"},
                                      std::tuple{"Dash", "Dash", "SPACE"}}) {
        SceneObject* o = t->FindObject(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_EQ(o->GetComponent<OnScreenButton>()->control, control);
        EXPECT_EQ(o->Find("Key")->GetComponentInChildren<Label>()->Text(), key);
    }
    // Reached through its holder, because the button itself is hidden and a search by its name
    // would find nothing.
    SceneObject* revive = t->FindObject("Revive Holder")->Children().front();
    EXPECT_FALSE(revive->ActiveSelf());
    EXPECT_EQ(revive->GetComponent<OnScreenButton>()->control, "Revive");
    EXPECT_EQ(t->FindObject("Left Stick")->GetComponent<OnScreenStick>()->control, "LeftStick");
    EXPECT_EQ(t->FindObject("Right Stick")->GetComponent<OnScreenStick>()->control, "RightStick");
    EXPECT_EQ(t->FindObject("Second Chance Panel"), nullptr) << "hidden until everyone is down";
}

TEST(InGameInterface, ItsThumbControlsReachThePlayersInput) {
    TestApp t(LevelWithInput());
    Build(t);
    auto& input = *Services::InputManager::Instance();
    // Lays out again at each call, so the point is current. A missing object is reported and gives
    // a point off the screen instead of a null dereference.
    auto centre = [&](const char* name) {
        UiSystem::Current().Layout();
        SceneObject* o = t->FindObject(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<RectTransform>()->ScreenRect().Center() : Vector2{-1, -1};
    };
    // Feeding only queues the event; the frame after it lets the interface react. Press and
    // release therefore fall in separate frames, and the state in between can be checked.
    auto press = [&](Vector2 at) {
        InputSystem::Current().Feed(InputEvent::Mouse(InputEvent::Kind::MouseDown, at));
        t.Frame();
    };
    auto release = [&](Vector2 at) {
        InputSystem::Current().Feed(InputEvent::Mouse(InputEvent::Kind::MouseUp, at));
        t.Frame();
    };
    int akimbo = 0;
    input.OnAkimboPressed.Add(&input, [&] { ++akimbo; });
    SceneObject& face = *t->FindObject("Akimbo")->Find("Face");
    press(centre("Akimbo"));
    EXPECT_LT(face.LocalScale().x, 1) << "the face sinks under the finger";
    release(centre("Akimbo"));
    // A whole press and release raises the event once, not once for each edge.
    EXPECT_EQ(akimbo, 1);
    EXPECT_EQ(face.LocalScale().x, 1);

    // Kept for the whole drag: the move and the release are offsets from the point first pressed.
    const Vector2 stick = centre("Left Stick");
    press(stick);
    // Screen y grows upwards, so adding 200 pushes the stick up and gives a positive y in
    // moveInput.
    InputSystem::Current().Feed(InputEvent::Mouse(InputEvent::Kind::MouseMove, stick + Vector2{0, 200}));
    t.Frame();
    EXPECT_GT(input.moveInput.y, 0.9f) << "pushed up";
    release(stick + Vector2{0, 200});
    EXPECT_EQ(input.moveInput, (Vector2{0, 0}));
}

TEST(InGameInterface, DrawsTheHealthBarAndOnceShownTheOffer) {
    constexpr int W = 1280, H = 720;
    TestApp t(Level());
    Tracked drawing;
    std::string error;
    // Opened before Build, so that the interface is drawn to it. A machine without a suitable
    // context skips the test instead of failing it.
    auto display = OpenOffscreen(t, drawing, W, H, error);
    if (!display) GTEST_SKIP() << "no OpenGL ES 3.0 context: " << error;
    Build(t);
    // Pixels of the top-left quarter in the health fill's teal, and in the middle, left of the ability buttons, in the
    // offer's orange.
    auto count = [&] {
        // Draws afresh before reading, so that a change made since the last count is in the
        // picture.
        t.Frame();
        const std::vector<std::uint8_t> p = display->ReadPixels();
        int teal = 0, orange = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // Four bytes per pixel, row after row from the bottom, which is why the top half
                // is y > H / 2. Pixel (10, 500) starts at (500 * 1280 + 10) * 4 = 2,560,040.
                const std::uint8_t* c = &p[(static_cast<std::size_t>(y) * W + x) * 4];
                if (x < W / 2 && y > H / 2 && c[0] < 100 && c[1] > 150 && c[2] > 140) ++teal;
                // The multiplication comes first to keep the integer division exact: 1280 * 13 /
                // 20 = 832, so columns 321 to 831 are searched. The colours are ranges because
                // blending and smoothed edges shift them.
                if (x > W / 4 && x < W * 13 / 20 && c[0] > 200 && c[1] > 90 && c[1] < 160 && c[2] < 80) ++orange;
            }
        return std::pair{teal, orange};
    };
    auto [teal, orange] = count();
    EXPECT_GT(teal, 5000) << "the health bar, full";
    EXPECT_LT(orange, 100) << "no offer yet";
    // This level was entered without the menu, which starts the ad managers: the advert's button says so.
    t.log().ExpectError("[WatchAdButton] RewardedAdsManager not found!");
    // Showing the panel brings its advert button to life, which logs the error; the expectation
    // has to be in place before this.
    t->FindObject("Second Chance")->Children().front()->SetActive(true);
    EXPECT_GT(count().second, 20000) << "the offer's countdown ring and diamond button";
}

TEST(InGameInterface, AHintTapsTheMoveStickOnceTheInterfaceHasSettledThenHidesItself) {
    TestApp t(LevelWithInput());
    Build(t);
    SceneObject* hint = t->FindObject("Tap Hint");
    ASSERT_NE(hint, nullptr);
    auto* animator = hint->GetComponent<Animator>();
    auto alpha = [&](const char* part) { return hint->Find(part)->GetComponent<Graphic>()->color.a; };
    EXPECT_FALSE(animator->Enabled()) << "two frames after the interface came";
    // The finger starts out transparent, so nothing of it shows while the animator is still off.
    EXPECT_EQ(alpha("Finger"), 0);
    t.Frame();
    EXPECT_TRUE(animator->Enabled());

    // While it shows, the stick beneath it takes the thumb.
    t.RunFor(1);
    EXPECT_EQ(alpha("Finger"), 1);
    EXPECT_EQ(alpha("Caption/Text"), 1);
    UiSystem::Current().Layout();
    const Vector2 stick = t->FindObject("Left Stick")->GetComponent<RectTransform>()->ScreenRect().Center();
    InputSystem::Current().Feed(InputEvent::Mouse(InputEvent::Kind::MouseDown, stick));
    // Press and move are fed together and handled in one frame, in the order they were fed.
    InputSystem::Current().Feed(InputEvent::Mouse(InputEvent::Kind::MouseMove, stick + Vector2{80, 0}));
    t.Frame();
    EXPECT_GT(Services::InputManager::Instance()->moveInput.x, 0.5f);
    // No frame follows here; the first one in the loop below takes in the release.
    InputSystem::Current().Feed(InputEvent::Mouse(InputEvent::Kind::MouseUp, stick + Vector2{80, 0}));

    float widest = 0;
    // The limit of 180 frames ends the loop even if the hint stays, and the last check then fails
    // instead of the test hanging.
    for (int i = 0; i < 60 * 3 && hint->ActiveSelf(); ++i) {
        // Keeps the largest scale seen, since the ripple need not be at its widest when the hint
        // ends.
        widest = std::max(widest, hint->Find("Ripple")->LocalScale().x);
        t.Frame();
    }
    EXPECT_GT(widest, 1.5f) << "each tap ripples out";
    // The pointer found at the start can still be asked: the hint is switched off, not destroyed.
    EXPECT_FALSE(hint->ActiveSelf()) << "it hides at the end of its animation";
}
