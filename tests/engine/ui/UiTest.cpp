/*
 * Tests the interface from layout to input on a real app with one canvas. Each test builds its
 * rectangles and controls through the Ui helper, then either lays them out and compares screen
 * rectangles, or feeds input events and runs frames so that the controls react. Positions given to
 * boxes are in canvas units and pointer positions in screen pixels, with y growing upwards, and
 * the two agree only at 1920 by 1080, where the canvas scale is 1. Tests that leave the screen
 * size alone count on 1280 by 720.
 */
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/UiSystem.h"
#include "support/TestApp.h"

namespace {

/// A screen-space canvas with helpers to place rectangles and press the mouse.
struct Ui {
    TestApp t;
    SceneObject* root = nullptr;

    Ui() {
        root = &t->CreateObject("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
    }
    // The anchor serves as the pivot too: a box anchored at {1, 1} has its top-right corner at the
    // parent's top-right corner, shifted by `at`.
    RectTransform& Box(SceneObject& parent, Vector2 anchor, Vector2 size, Vector2 at = {0, 0}) {
        auto& rect = parent.AddChild("Box").AddComponent<RectTransform>();
        rect.Place(anchor, size, at);
        return rect;
    }
    Button& ButtonAt(SceneObject& parent, Vector2 anchor, Vector2 size, Vector2 at = {0, 0}) {
        RectTransform& rect = Box(parent, anchor, size, at);
        // The tests read the button's targetGraphic without ever assigning it, so they rely on the
        // button picking up this Image.
        rect.Object().AddComponent<Image>();
        return rect.Object().AddComponent<Button>();
    }
    void Mouse(InputEvent::Kind kind, Vector2 at) { InputSystem::Current().Feed(InputEvent::Mouse(kind, at)); }
    // Runs a frame after each event, so the press has been handled before the release arrives. The
    // two points may differ, to drag off a control or onto it.
    void Click(Vector2 down, Vector2 up) {
        Mouse(InputEvent::Kind::MouseDown, down);
        t.Frame();
        Mouse(InputEvent::Kind::MouseUp, up);
        t.Frame();
    }
};

TEST(Canvas, ScalesTheReferenceToEveryAspectFrom4By3To21By9) {
    struct Case {
        int width, height;
    };
    for (Case c : {Case{1024, 768}, Case{1280, 720}, Case{1920, 1080}, Case{2520, 1080}, Case{720, 1280}}) {
        // A fresh app and canvas for each size, so no layout carries over from the previous case.
        Ui ui;
        Screen::SetSize(c.width, c.height);
        RectTransform& corner = ui.Box(*ui.root, {1, 1}, {200, 100});
        RectTransform& full = ui.Box(*ui.root, {0, 0}, {0, 0});
        full.Stretch();
        // Screen rectangles are read after this explicit pass; no frame is run here.
        UiSystem::Current().Layout();
        const float scale = ui.root->GetComponent<Canvas>()->ScaleFactor();
        const Rect r = corner.ScreenRect();
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // The box hangs from the top-right corner with no offset, so its far edges have to meet
        // the screen's edges at each scale.
        EXPECT_NEAR(r.x + r.width, static_cast<float>(c.width), 0.01f) << "stays in the top-right corner";
        EXPECT_NEAR(r.y + r.height, static_cast<float>(c.height), 0.01f);
        EXPECT_NEAR(r.width, 200 * scale, 0.01f);
        EXPECT_EQ(full.ScreenRect(), (Rect{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}));
    }
    Ui ui;
    Screen::SetSize(1920, 1080);
    // 1920 by 1080 is the reference size, so one canvas unit is one pixel.
    EXPECT_FLOAT_EQ(ui.root->GetComponent<Canvas>()->ScaleFactor(), 1);
}

TEST(RectTransform, AnchorsPivotAndObjectScaleCompose) {
    Ui ui;
    Screen::SetSize(1920, 1080);
    RectTransform& panel = ui.Box(*ui.root, {0.5f, 0.5f}, {400, 200}, {100, 0});
    RectTransform& child = ui.Box(panel.Object(), {0, 0}, {50, 50}, {10, 10});
    panel.Object().SetLocalScale({0.5f, 0.5f, 1});
    UiSystem::Current().Layout();
    // The pivot lands at 960 + 100 = 1060 and 540. The scale halves the size to 200 by 100 around
    // that point, giving a left edge of 960 and a bottom edge of 490. The panel's own scale does
    // not shrink its offset of 100.
    EXPECT_EQ(panel.ScreenRect(), (Rect{960 + 100 - 100, 540 - 50, 200, 100}));
    // For the child the parent's scale does count: the offset of 10 becomes 5 and the size of 50
    // becomes 25.
    EXPECT_EQ(child.ScreenRect(), (Rect{960 + 100 - 100 + 5, 540 - 50 + 5, 25, 25}));
}

TEST(Button, ClicksOnlyWhenThePointerComesUpOverItWhileInteractable) {
    Ui ui;
    Button& button = ui.ButtonAt(*ui.root, {0.5f, 0.5f}, {200, 100});
    int clicks = 0, downs = 0, ups = 0;
    button.onClick.Add(&button, [&] { ++clicks; });
    button.OnPointerDown.Add(&button, [&] { ++downs; });
    button.OnPointerUp.Add(&button, [&] { ++ups; });
    // The middle of a 1280 by 720 screen, where the button's anchor lies.
    const Vector2 centre{640, 360};

    ui.Mouse(InputEvent::Kind::MouseMove, centre);
    ui.t.Frame();
    EXPECT_EQ(button.targetGraphic->tint, button.highlightedColor) << "the mouse hovers over it";
    ui.Mouse(InputEvent::Kind::MouseDown, centre);
    ui.t.Frame();
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(button.targetGraphic->tint, button.pressedColor);
    ui.Mouse(InputEvent::Kind::MouseUp, centre);
    ui.t.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);

    ui.Click(centre, {10, 10});  // dragged off before release
    EXPECT_EQ(clicks, 1);
    // The button that took the press hears the release even when the pointer is no longer over it.
    EXPECT_EQ(ups, 2);

    // The press missed the button, so it takes no part in this click; the final count of four
    // downs confirms that.
    ui.Click({10, 10}, centre);  // went down elsewhere
    EXPECT_EQ(clicks, 1);

    ui.Mouse(InputEvent::Kind::MouseDown, centre);
    ui.t.Frame();
    // No MouseUp follows: losing the focus has to end the press by itself.
    InputSystem::Current().Feed(InputEvent::FocusLost());
    ui.t.Frame();
    EXPECT_FALSE(button.IsPressed()) << "losing the focus lets go of it";
    EXPECT_EQ(clicks, 1) << "without a click";
    EXPECT_EQ(ups, 3);

    // Turned off while held: the release is still heard, so what followed the press can end, but it does not click.
    ui.Mouse(InputEvent::Kind::MouseDown, centre);
    ui.t.Frame();
    button.SetInteractable(false);
    ui.Mouse(InputEvent::Kind::MouseUp, centre);
    ui.t.Frame();
    EXPECT_EQ(ups, 4);
    EXPECT_EQ(clicks, 1);

    ui.Click(centre, centre);
    EXPECT_EQ(clicks, 1);
    // Four presses and four releases came from the plain click, the drag off, the lost focus and
    // the button turned off while held. The last click on the disabled button adds neither.
    EXPECT_EQ(downs, 4);
    EXPECT_EQ(ups, 4);
    EXPECT_EQ(button.targetGraphic->tint, button.disabledColor);
}

TEST(Button, AFullScreenRaycastTargetAboveMakesItsWindowModal) {
    Ui ui;
    Button& under = ui.ButtonAt(*ui.root, {0.5f, 0.5f}, {200, 100});
    // Added after `under` to the same parent, so it lies above it and meets the pointer first.
    RectTransform& modal = ui.Box(*ui.root, {0, 0}, {0, 0});
    modal.Stretch();
    // The image is half transparent and has no button, yet it still stops the pointer from
    // reaching what lies below.
    modal.Object().AddComponent<Image>().color = Color::Black().WithAlpha(0.5f);
    Button& inWindow = ui.ButtonAt(modal.Object(), {0.5f, 0.5f}, {100, 50}, {0, 200});
    int underClicks = 0, windowClicks = 0;
    under.onClick.Add(&under, [&] { ++underClicks; });
    inWindow.onClick.Add(&inWindow, [&] { ++windowClicks; });

    ui.Click({640, 360}, {640, 360});
    EXPECT_EQ(underClicks, 0);
    // The offset of 200 canvas units is scaled by 720 / 1080 to about 133 pixels, so the click
    // goes to y = 493.3.
    const Vector2 windowButton{640, 360 + 200 * 720.0f / 1080};
    ui.Click(windowButton, windowButton);
    EXPECT_EQ(windowClicks, 1);

    // An inactive window no longer catches the pointer, so the same click now reaches the button
    // below.
    modal.Object().SetActive(false);
    ui.Click({640, 360}, {640, 360});
    EXPECT_EQ(underClicks, 1);
}

TEST(ScrollView, ClipsItsContentAndScrollsByNormalisedPosition) {
    Ui ui;
    Screen::SetSize(1920, 1080);
    RectTransform& viewport = ui.Box(*ui.root, {0.5f, 0.5f}, {400, 300});
    auto& scroll = viewport.Object().AddComponent<ScrollView>();
    auto& content = viewport.Object().AddChild("Content").AddComponent<RectTransform>();
    // The content is tied to the viewport's top edge and spans its width: a sizeDelta of 0 across
    // means as wide as the parent. With its pivot at the top, a positive y moves it up and brings
    // lower rows into view.
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    content.sizeDelta = {0, 900};
    scroll.content = &content;
    // Rows of 100 from the top; the fourth lies below the viewport until scrolled.
    Button& fourth = ui.ButtonAt(content.Object(), {0.5f, 1}, {400, 100}, {0, -350});
    int clicks = 0;
    fourth.onClick.Add(&fourth, [&] { ++clicks; });
    // The viewport reaches from 540 - 150 = 390 to 690, so this point at y = 340 lies below its
    // lower edge.
    const Vector2 fourthAtStart{960, 540 + 150 - 350};

    // 1 is the top of the list and 0 the bottom.
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1);
    ui.Click(fourthAtStart, fourthAtStart);
    EXPECT_EQ(clicks, 0) << "clipped away";

    scroll.SetVerticalNormalizedPosition(0.5f);  // 300 of the 600 that can scroll
    // The content is 900 high in a viewport of 300, which leaves 600 to scroll; half of that is
    // 300.
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, 300);
    const Vector2 fourthScrolled = fourthAtStart + Vector2{0, 300};
    ui.Click(fourthScrolled, fourthScrolled);
    EXPECT_EQ(clicks, 1);

    // Dragging the viewport's background scrolls, within the content's range.
    RectTransform& background = viewport;
    // The viewport needs a graphic of its own before a press between the rows can land on it.
    background.Object().AddComponent<Image>();
    ui.Mouse(InputEvent::Kind::MouseDown, {960, 400});
    ui.t.Frame();
    // A drag of 1600 upwards is far more than the 300 still left to scroll, so the list has to
    // stop at its end.
    ui.Mouse(InputEvent::Kind::MouseMove, {960, 2000});
    ui.Mouse(InputEvent::Kind::MouseUp, {960, 2000});
    ui.t.Frame();
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 0);

    // So does dragging an item, which then does not click; a small slip still clicks.
    scroll.SetVerticalNormalizedPosition(0.5f);
    ui.Mouse(InputEvent::Kind::MouseDown, fourthScrolled);
    ui.t.Frame();
    ui.Mouse(InputEvent::Kind::MouseMove, fourthScrolled + Vector2{0, -100});
    ui.t.Frame();
    // Once the movement counts as a drag, the scroll view takes the press away from the button.
    EXPECT_FALSE(fourth.IsPressed());
    // The content follows the pointer one to one: 300 - 100 = 200.
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, 200);
    ui.Mouse(InputEvent::Kind::MouseUp, fourthScrolled + Vector2{0, -100});
    ui.t.Frame();
    // The row moved along with the pointer and is still under it at the release, so only the lost
    // press prevents a click.
    EXPECT_EQ(clicks, 1);
    const Vector2 fourthNow = fourthAtStart + Vector2{0, 200 - 50};  // its middle
    // Five pixels are too few to start a drag. The wheel check below still counts from 200, so the
    // slip did not scroll either.
    ui.Click(fourthNow, fourthNow + Vector2{0, 5});
    EXPECT_EQ(clicks, 2);

    // The wheel over the list scrolls it: toward the player shows what lies below.
    InputSystem::Current().Feed(InputEvent::Wheel({0, -2}));
    ui.t.Frame();
    // The pointer still rests on the list after the last click. Two notches of negative wheel move
    // the content up by two times the sensitivity.
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, 200 + 2 * scroll.scrollSensitivity);
    ui.Mouse(InputEvent::Kind::MouseMove, {10, 10});
    InputSystem::Current().Feed(InputEvent::Wheel({0, 5}));
    ui.t.Frame();
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, 200 + 2 * scroll.scrollSensitivity) << "not over the list";
}

TEST(Label, WrapsAlignsAndTakesAnyUtf8) {
    Ui ui;
    Screen::SetSize(1920, 1080);
    RectTransform& box = ui.Box(*ui.root, {0.5f, 0.5f}, {300, 400});
    auto& label = box.Object().AddComponent<Label>();
    ASSERT_TRUE(label.font) << "the interface font is installed";
    label.fontSize = 40;
    label.text = "one two three four five six seven";
    UiSystem::Current().Layout();
    auto quads = LayoutLabel(label, box.ScreenRect(), 1);
    ASSERT_FALSE(quads.empty());
    // `rect.y` is the lower edge of a glyph. The first glyph is on the top line, and the loop
    // finds the lowest one.
    float top = quads.front().rect.y, bottom = top;
    for (const auto& q : quads) {
        EXPECT_GE(q.rect.x, box.ScreenRect().x - 4);
        EXPECT_LE(q.rect.x + q.rect.width, box.ScreenRect().x + box.ScreenRect().width + 4);
        bottom = std::min(bottom, q.rect.y);
    }
    // The 60 units asked for are more than glyphs of size 40 on a single line would differ by.
    EXPECT_GT(top - bottom, 1.5f * 40) << "wrapped onto several lines";

    label.wrap = false;
    label.alignment = TextAnchor::MiddleRight;
    label.text = "right";
    quads = LayoutLabel(label, box.ScreenRect(), 1);
    ASSERT_FALSE(quads.empty());
    // Right alignment puts the end of the last glyph at the box's right edge, 300 from its left,
    // give or take 6.
    EXPECT_NEAR(quads.back().rect.x + quads.back().rect.width, box.ScreenRect().x + 300, 6);

    // Stray bytes, a sequence cut short, valid text up to four-byte characters, an overlong form,
    // and control characters with a line break. Layout has to get through each of them without
    // throwing.
    for (const char* text :
         {"\xff\xfe broken", "\xe2\x82", "名前 Ünïcödé \xf0\x9f\x98\x80", "\xc0\xaf", "a\x01\x7f\nb"}) {
        label.text = text;
        EXPECT_NO_THROW(LayoutLabel(label, box.ScreenRect(), 1)) << text;
    }
    // Each byte of the broken sequence gives its own replacement character, so two bytes give two.
    EXPECT_EQ(DecodeUtf8("\xe2\x82"), std::u32string(U"\uFFFD\uFFFD"));
    EXPECT_EQ(DecodeUtf8("\xc0\xaf"), std::u32string(U"\uFFFD\uFFFD")) << "an overlong form is refused";
    // The same two bytes with their third one form the euro sign, and the text after it is kept.
    EXPECT_EQ(DecodeUtf8("\xe2\x82\xac!"), std::u32string(U"\u20AC!"));
}

TEST(Label, ShrinksToFitItsRectangleWhenAsked) {
    Ui ui;
    Screen::SetSize(1920, 1080);
    RectTransform& box = ui.Box(*ui.root, {0.5f, 0.5f}, {160, 50});
    auto& label = box.Object().AddComponent<Label>();
    label.fontSize = 40;
    label.wrap = false;
    label.text = "9,223,372,036,854,775,807";
    UiSystem::Current().Layout();
    const Rect r = box.ScreenRect();
    // Lays out the label as it is set at the moment of the call and returns the box around its
    // glyphs. The limits start out inverted so that the first glyph replaces them; without glyphs
    // the size would be negative and fail the checks for a minimum.
    auto extent = [&] {
        Rect all{1e9f, 1e9f, 0, 0};
        float right = -1e9f, top = -1e9f;
        for (const auto& q : LayoutLabel(label, r, 1)) {
            all.x = std::min(all.x, q.rect.x);
            all.y = std::min(all.y, q.rect.y);
            right = std::max(right, q.rect.x + q.rect.width);
            top = std::max(top, q.rect.y + q.rect.height);
        }
        all.width = right - all.x;
        all.height = top - all.y;
        return all;
    };
    EXPECT_GT(extent().width, r.width) << "overflows at its own size";
    label.shrinkToFit = true;
    const Rect fitted = extent();
    EXPECT_GE(fitted.x, r.x);
    EXPECT_LE(fitted.x + fitted.width, r.x + r.width);
    // The fitted text has to fill more than 128 of the 160 units, so shrinking to something tiny
    // does not pass.
    EXPECT_GT(fitted.width, r.width * 0.8f) << "no smaller than it must be";
    label.text = "12";
    // Shrinking is still on, but two digits fit at size 40, so the reduction for the long number
    // must not linger.
    EXPECT_GT(extent().height, 40 * 0.6f) << "a short text keeps its size";
}

TEST(OnScreenControls, EachFingerDrivesItsOwnControl) {
    Ui ui;
    Screen::SetSize(1920, 1080);
    RectTransform& stickRect = ui.Box(*ui.root, {0, 0}, {300, 300}, {0, 0});
    stickRect.pivot = {0, 0};
    stickRect.Object().AddComponent<Image>();
    auto& stick = stickRect.Object().AddComponent<OnScreenStick>();
    // The name under which the stick publishes its value; VirtualStick reads it back by the same
    // name.
    stick.control = "LeftStick";
    stick.movementRange = 100;
    auto& knob = stickRect.Object().AddChild("Knob").AddComponent<RectTransform>();
    stick.knob = &knob;
    InputSystem& input = InputSystem::Current();

    // The touch goes down in the middle of the 300 by 300 stick.
    input.Feed(InputEvent::Touch(InputEvent::Kind::TouchDown, 0, {150, 150}));
    ui.t.Frame();
    input.Feed(InputEvent::Touch(InputEvent::Kind::TouchMove, 0, {400, 150}));  // beyond the range
    ui.t.Frame();
    // The finger moved 250 to the right with a range of 100, so the value is held at length 1
    // instead of reaching 2.5.
    EXPECT_EQ(input.VirtualStick("LeftStick"), Vector2(1, 0));
    // The knob stops at the range as well and does not follow the finger out to 250.
    EXPECT_EQ(knob.anchoredPosition, Vector2(100, 0));
    input.Feed(InputEvent::Touch(InputEvent::Kind::TouchUp, 0, {400, 150}));
    ui.t.Frame();
    // Letting go brings both the value and the knob back to the centre.
    EXPECT_EQ(input.VirtualStick("LeftStick"), Vector2(0, 0));
    EXPECT_EQ(knob.anchoredPosition, Vector2(0, 0));
}

}  // namespace
