/*
 * Steps simulated time over the interface animators and checks scales, positions and active states
 * at chosen moments. The popup and slide animators start their work when their object is enabled,
 * so their objects are built inactive, given their fields and then activated. The remaining tests
 * cover a component that switches an animator on after a few frames and one that fires a tap
 * trigger. Missing references are expected to give a warning and no animation.
 */
#include <gtest/gtest.h>

#include "core/ui/GeneralAnimator.h"
#include "core/ui/UIAnimator.h"
#include "support/TestApp.h"

namespace {

using UI::Animator::PopupAnimator;
using UI::Animator::SlideAnimator;

/// A panel with three items and a popup animator, built inactive so that the test sets its fields first.
struct Panel {
    TestApp t;
    SceneObject* object = nullptr;
    PopupAnimator* popup = nullptr;
    std::vector<SceneObject*> items;

    explicit Panel(bool assigned = true) {
        t.Frame();  // the first frame takes no time
        object = &t->CreateObject("Panel");
        // Deactivated before any component is added, so the popup animator's enable work waits for
        // the test's own SetActive(true) and sees the fields set in between.
        object->SetActive(false);
        object->AddComponent<RectTransform>();
        std::vector<Ref<RectTransform>> rects;
        for (int i = 0; i < 3; ++i) {
            SceneObject& item = object->AddChild("Item");
            rects.emplace_back(&item.AddComponent<RectTransform>());
            items.push_back(&item);
        }
        popup = &object->AddComponent<PopupAnimator>();
        // When `assigned` is false the list stays unset rather than becoming an empty one, which
        // is the case that warns.
        if (assigned) popup->itemsToPopUp = rects;
    }
    float Scale(int i) const { return items[static_cast<std::size_t>(i)]->LocalScale().x; }
};

TEST(PopupAnimator, ItemsGrowOneAfterAnotherToFullSize) {
    Panel p;
    p.object->SetActive(true);
    // The items are at zero right after activation, before a frame has run, so they are not shown
    // at full size first.
    EXPECT_EQ(p.Scale(0), 0);
    // Items start 0.1 s apart. At 0.1 s the second is just due and still at zero; at 0.25 s the
    // third, due at 0.2 s, has begun; at 0.65 s all are full size.
    p.t.RunFor(0.1, 0.05);
    EXPECT_GT(p.Scale(0), 0);
    EXPECT_EQ(p.Scale(1), 0) << "starts at 0.1 s";
    EXPECT_EQ(p.Scale(2), 0);
    p.t.RunFor(0.15, 0.05);
    EXPECT_GT(p.Scale(1), 0);
    EXPECT_GT(p.Scale(2), 0) << "started at 0.2 s";
    p.t.RunFor(0.4, 0.05);  // past 0.6 s
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(p.Scale(i), 1);
}

TEST(PopupAnimator, CloseShrinksTheFirstItemThenDeactivatesOrDestroys) {
    for (bool destroy : {false, true}) {
        Panel p;
        p.popup->destroyOnClose = destroy;
        p.object->SetActive(true);
        p.t.RunFor(1);
        p.popup->Close();
        // Half of the 0.1 s closing time, so the first item is caught part way. The next run goes
        // on to 0.15 s, past the end.
        p.t.RunFor(0.05, 0.025);
        EXPECT_LT(p.Scale(0), 1);
        EXPECT_FLOAT_EQ(p.Scale(1), 1) << "only the first item shrinks";
        p.t.RunFor(0.1, 0.025);  // 0.1 s with the default duration
        // In the destroy case the pointers kept in the panel no longer lead to live objects, so
        // the result is checked by name through the application.
        if (destroy) {
            EXPECT_EQ(p.t->FindObject("Panel"), nullptr);
        } else {
            EXPECT_FALSE(p.object->ActiveSelf());
            EXPECT_FLOAT_EQ(p.Scale(0), 0);
        }
    }
}

TEST(PopupAnimator, AutoCloseCountsFromTheLatestEnable) {
    Panel p;
    p.popup->autoCloseIn = 2;
    p.object->SetActive(true);
    p.t.RunFor(1);
    // Enabling again at 1 s moves the closing time to 3 s. The panel is still active at 2.5 s,
    // although the first wait would have ended at 2 s, and at 3.2 s the closing animation is over
    // as well.
    p.object->SetActive(false);
    p.object->SetActive(true);
    p.t.RunFor(1.5);
    EXPECT_TRUE(p.object->ActiveSelf()) << "the first enable's wait was stopped";
    p.t.RunFor(0.7);
    EXPECT_FALSE(p.object->ActiveSelf());
}

TEST(PopupAnimator, UnassignedItemsWarnAndNothingHappens) {
    Panel p(false);
    p.t.log().ExpectWarning("itemsToPopUp is not assigned in PopupAnimator.");
    p.object->SetActive(true);
    // Without items Close has no effect either: the panel stays active and its first item keeps
    // scale 1.
    p.popup->Close();
    p.t.RunFor(1);
    EXPECT_TRUE(p.object->ActiveSelf());
    EXPECT_EQ(p.Scale(0), 1);
}

TEST(PopupAnimator, ResetsItsScrollViewToTheStartAFrameAfterEnabling) {
    Panel p;
    auto& viewport = p.object->AddChild("Viewport");
    viewport.AddComponent<RectTransform>().sizeDelta = {100, 100};
    auto& scroll = viewport.AddComponent<ScrollView>();
    auto& content = viewport.AddChild("Content").AddComponent<RectTransform>();
    content.sizeDelta = {100, 400};
    // The content is 400 high in a viewport of 100, so an offset of 120 is a real scrolled
    // position. Activation alone leaves it; the following frames bring it to zero.
    content.anchoredPosition = {0, 120};
    scroll.content = &content;
    p.popup->scrollRect = &scroll;
    p.object->SetActive(true);
    EXPECT_EQ(content.anchoredPosition.y, 120);
    p.t.Frames(2);
    EXPECT_EQ(content.anchoredPosition.y, 0);
}

TEST(SlideAnimator, SlidesFromStartToEndOnEachEnable) {
    TestApp t;
    SceneObject& o = t->CreateObject("Slide");
    o.SetActive(false);
    auto& rect = o.AddComponent<RectTransform>();
    auto& slide = o.AddComponent<SlideAnimator>();
    slide.startPosition = {-500, 0};
    slide.endPosition = {0, 20};
    o.SetActive(true);
    // The start position is applied during activation, without waiting for a frame, so the panel
    // does not flash at its old place.
    EXPECT_EQ(rect.anchoredPosition, Vector2(-500, 0));
    t.RunFor(0.2);
    EXPECT_GT(rect.anchoredPosition.x, -500);
    t.RunFor(0.3);
    EXPECT_EQ(rect.anchoredPosition, Vector2(0, 20));
    o.SetActive(false);
    // Enabling again restarts the slide from the start position even though the previous one had
    // finished.
    o.SetActive(true);
    EXPECT_EQ(rect.anchoredPosition, Vector2(-500, 0));
}

TEST(GeneralAnimator, SwitchesItsAnimatorOnAtTheEndOfTheThirdFrame) {
    TestApp t;
    t.Frame();
    SceneObject& o = t->CreateObject("Hint");
    auto& animator = o.AddComponent<Animator>();
    animator.SetEnabled(false);
    o.AddComponent<GeneralAnimator>();
    // With time stopped, a wait measured in scaled time would not end, so the three frames must be
    // counted as frames. The scale is back at 1 once the animator is on.
    Time::SetTimeScale(0);
    for (int frame = 1; frame <= 3; ++frame) {
        EXPECT_FALSE(animator.Enabled()) << "before the end of frame " << frame;
        t.Frame();
    }
    EXPECT_TRUE(animator.Enabled());
    EXPECT_EQ(Time::TimeScale(), 1);
}

TEST(UI_AnimationController, FiresTheTapTriggerOnceOrWarnsWithoutItsAnimator) {
    TestApp t;
    auto controller = AnimatorController::Make();
    controller->Trigger("TapAnimation");
    SceneObject& hint = t->CreateObject("Tap");
    auto& animator = hint.AddComponent<Animator>();
    animator.SetController(controller);
    auto& ui = t->CreateObject("Tutorial").AddComponent<UI_AnimationController>();
    ui.ScreenTapAnimationController = &animator;
    // Adding the component does not fire the trigger yet, so the animator reference can still be
    // assigned after AddComponent; the first frame fires it.
    EXPECT_FALSE(animator.GetBool("TapAnimation"));
    t.Frame();
    EXPECT_TRUE(animator.GetBool("TapAnimation"));

    t.log().ExpectWarning("ScreenTapAnimationController is not assigned in UI_AnimationController.");
    t->CreateObject("Bare").AddComponent<UI_AnimationController>();
    t.Frame();
}

}  // namespace
