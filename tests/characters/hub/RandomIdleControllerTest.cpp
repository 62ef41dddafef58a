/*
 * Builds a small animator graph with a looping one-second idle and a walk, then checks when the
 * controller picks an idle variant. Time is advanced in steps around the 0.75 s mark, first within
 * one visit to the idle and then after leaving and returning.
 */
#include "characters/hub/RandomIdleController.h"

#include <gtest/gtest.h>

#include "support/TestApp.h"

TEST(RandomIdleController, DrawsOneVariantThreeQuartersIntoEachVisitOfTheLongIdle) {
    TestApp t;
    Animator* animator = nullptr;
    t.In([&] {
        auto c = AnimatorController::Make();
        c->Bool("Walk").Int("RandomIdle");
        auto& base = c->Layer("Base");
        base.AddState("Warrior Idle", AnimationClip::Make("Warrior Idle", 1).Looping().Done());
        base.AddState("Walking", AnimationClip::Make("Walking", 1).Looping().Done());
        // Walk is the one way out of the idle, so the visit lasts until the test sets it.
        base.AddTransition("Warrior Idle", "Walking", 0).When("Walk");
        base.AddTransition("Walking", "Warrior Idle", 0).WhenNot("Walk");
        auto& o = t->CreateObject("Warrior");
        animator = &o.AddComponent<Animator>();
        animator->SetController(c);
        o.AddComponent<General::RandomIdleController>();
    });
    // Draws are counted from the log, since a second draw could pick the same number and leave the
    // parameter unchanged.
    auto draws = [&] {
        int count = 0;
        for (const auto& line : t.log().Lines())
            count += line.text.find("Setting RandomIdle to: ") != std::string::npos;
        return count;
    };
    // At 0.7 s the one-second clip is short of three quarters; the next step brings it to 0.8 s
    // and past the mark.
    t.RunFor(0.7);
    EXPECT_EQ(animator->GetInt("RandomIdle"), 0);
    t.RunFor(0.1);
    const int variant = animator->GetInt("RandomIdle");
    EXPECT_GE(variant, 1);
    EXPECT_LE(variant, 4);
    // Runs to about 2.3 s, which passes the mark again at 1.75 s.
    t.RunFor(1.5);  // further passes of the same visit draw nothing more
    EXPECT_EQ(draws(), 1);
    EXPECT_EQ(animator->GetInt("RandomIdle"), variant);

    animator->SetBool("Walk", true);
    t.Frames(2);
    // Leaving the idle clears the variant, so the next visit starts from 0 and can draw anew.
    EXPECT_EQ(animator->GetInt("RandomIdle"), 0);
    animator->SetBool("Walk", false);
    t.RunFor(0.9);
    EXPECT_EQ(draws(), 2);
}
