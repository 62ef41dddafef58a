#include <gtest/gtest.h>

#include "engine/scene/TransformTweens.h"
#include "engine/tween/TweenRunner.h"
#include "support/TestApp.h"

namespace {

TEST(TweensInTheFrame, RunEveryFrameAndEndWithTheirObject) {
    TestApp t;
    Ref<SceneObject> box = t->CreateObject("Box");
    Tween::LocalScale(*box, {2, 2, 2}, 0.5f).SetEase(Ease::Linear);
    t.RunFor(0.25);
    EXPECT_NEAR(box->LocalScale().x, 1.5f, 0.05f);
    t.RunFor(0.3);
    EXPECT_EQ(box->LocalScale(), Vector3(2, 2, 2));

    // An object that ends itself from its own tween's completion is gone at the end of that frame,
    // and its other tweens never touch it again.
    Tween::LocalPosition(*box, {0, 5, 0}, 1.0f);
    Tween::LocalScale(*box, {1, 1, 1}, 0.1f).OnComplete([&] { Destroy(*box); });
    t.RunFor(0.2);
    EXPECT_FALSE(box);
    t.RunFor(1.0);
    EXPECT_EQ(t->Extension<TweenRunner>().Count(), 0);
}

TEST(TweensInTheFrame, ScaledTweensStandStillWhileGameTimeDoes) {
    TestApp t;
    auto& box = t->CreateObject("Box");
    Tween::LocalPosition(box, {10, 0, 0}, 1.0f);
    auto real = Tween::Position(t->CreateObject("Real"), {10, 0, 0}, 1.0f).SetRealTime(true);
    Time::SetTimeScale(0);
    t.RunFor(1.2);
    EXPECT_EQ(box.LocalPosition().x, 0);
    EXPECT_FALSE(real.IsActive());
}

}  // namespace
