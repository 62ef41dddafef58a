/*
 * Covers single tweens and delayed calls: which values they write, when they complete and how they
 * end. Most tests make a tween on local variables, step the runner by hand and look at the
 * variables, the handle and a count of completions. The first group deals with values and timing;
 * the second with the runner itself, meaning order, owners that go away, stale handles, kills from
 * inside callbacks, and exceptions. Expected errors are announced to the log before the step that
 * raises them, since the fixture fails on others.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tween/TweenFixture.h"

namespace {

using ValueTween = TweenTest;

TEST_F(ValueTween, EasesFromTheValueAtItsFirstStepAndLandsExactlyOnTheEnd) {
    float value = 4;
    int completions = 0;
    Move(value, 8.0f, 1.0f).OnComplete([&] {
        ++completions;
        EXPECT_EQ(value, 8.0f);  // the end value is set before the callback, in the same step
    });
    value = 0;  // read when the tween starts, not when it is made
    Step(0.25f);
    // With a start of 0 this is 8 * 0.4375 = 3.5. Had the start been the 4 of creation time, it
    // would be 5.75.
    EXPECT_FLOAT_EQ(value, 8 * Evaluate(Ease::OutQuad, 0.25f));  // OutQuad by default
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 8 * Evaluate(Ease::OutQuad, 0.75f));
    EXPECT_EQ(completions, 0);
    Step(0.25f);
    EXPECT_EQ(value, 8.0f);
    EXPECT_EQ(completions, 1);
    value = -1;
    Step(0.25f);
    EXPECT_EQ(value, -1.0f);  // done: no more writes
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(runner.Count(), 0);
}

TEST_F(ValueTween, VectorsLandExactlyWithAnyEaseAndStartValue) {
    Vector3 position{1, 2, 3};
    // These components have no exact binary form, so start + (end - start) may round to a
    // neighbour of the end. The exact comparison below needs the end value itself to be written
    // last.
    const Vector3 end{0.1f, 0.7f, 1.0f / 3};
    Move(position, end, 0.3f).SetEase(Ease::OutBack);
    Vector2 anchored{5, 5};
    Move(anchored, Vector2{3, -7}, 0.3f).SetEase(Ease::Linear).SetStart(Vector2{0, 0});
    Step(0.1f);
    // A third of the way from 0 to 3 is 1; from the getter's 5 it would be about 4.33.
    EXPECT_NEAR(anchored.x, 1, 1e-5f);  // moving from the given start, not from what the getter reads
    Step(0.1f, 2);                      // three frames of 0.1 s add up to a little less than 0.3 s in 32 bits
    EXPECT_EQ(position, end);
    EXPECT_EQ(anchored, (Vector2{3, -7}));
    // The start has to be of the tween's own value type.
    EXPECT_THROW(Move(anchored, Vector2{}, 1).SetStart(Vector3{}), std::logic_error);
}

TEST_F(ValueTween, ADelayWaitsBeforeTheStartValueIsTaken) {
    float value = 0;
    auto tween = Move(value, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(0.25f);
    EXPECT_TRUE(tween.IsActive());
    // A waiting tween counts as active but not as playing.
    EXPECT_FALSE(tween.IsPlaying());
    value = 6;  // changed during the delay: the tween starts from here
    Step(0.25f);
    // The two steps use up the 0.5 s delay with nothing left over, so the value has not moved yet.
    EXPECT_EQ(value, 6.0f);
    Step(0.5f);
    EXPECT_TRUE(tween.IsPlaying());
    // Halfway from 6 to 10.
    EXPECT_FLOAT_EQ(value, 8);
    Step(0.5f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(ValueTween, ZeroDurationTweensAndEmptySequencesCompleteOnTheNextStep) {
    float value = 0;
    std::vector<std::string> done;
    Move(value, 5.0f, 0).OnComplete([&] { done.push_back("tween"); });
    Tween::Sequence(&owner).OnComplete([&] { done.push_back("sequence"); });
    Tween::DelayedCall(&owner, 0, [&] { done.push_back("call"); });
    // Nothing runs at creation, not even with a duration of zero.
    EXPECT_TRUE(done.empty());
    // A step of no time at all is enough to complete them, in the order they were made.
    runner.Step(0, 0);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(done, (std::vector<std::string>{"tween", "sequence", "call"}));
}

TEST_F(ValueTween, RealTimeTweensIgnoreTheTimeScaleAndScaledOnesFollowIt) {
    float scaled = 0, real = 0;
    int calls = 0;
    Move(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
    Move(real, 1.0f, 1.0f).SetEase(Ease::Linear).SetRealTime(true);
    Tween::DelayedCall(&owner, 1.0f, [&] { ++calls; }).SetRealTime(true);
    runner.Step(0, 0.5f);  // paused game
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(real, 0.5f);
    // Scaled time has now reached 0.25 s and real time 1 s, which ends both real-time items.
    runner.Step(0.25f, 0.5f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_EQ(real, 1.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(ValueTween, ADelayedCallRunsOnceWhenItsTimeIsUpOrWhenKilledWithCompletion) {
    int calls = 0;
    Tween::DelayedCall(&owner, 5, [&] { ++calls; });
    // 249 frames make about 4.98 s, too early for the call.
    Step(0.02f, 249);  // frames of 0.02 s, which falls a little short of 0.02 in 32 bits
    EXPECT_EQ(calls, 0);
    // The 250th frame brings the sum to a hair under 5 s in exact terms, and the call still has to
    // come in this frame, not in the next.
    Step(0.02f);
    EXPECT_EQ(calls, 1);
    Step(1, 3);
    EXPECT_EQ(calls, 1);

    auto timer = Tween::DelayedCall(&owner, 5, [&] { ++calls; });
    // Killing with completion runs the callback at once, without a step.
    timer.Kill(true);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(timer.IsActive());
    Step(5);
    EXPECT_EQ(calls, 2);
}

TEST_F(ValueTween, LoopsRestartFromTheStartAndEndlessOnesNeverComplete) {
    float value = 0, endless = 0;
    int completions = 0;
    Move(value, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2).OnComplete([&] { ++completions; });
    auto forever = Move(endless, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { ++completions; });
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Step(0.75f);
    // At 1.25 s the second lap is a quarter done: time beyond the end of a lap carries over, and
    // the end of a lap is not a completion.
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(completions, 0);
    Step(0.75f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
    Step(0.5f, 11);
    // The endless tween has run 0.5 + 0.75 + 0.75 + 5.5 = 7.5 s, halfway through its eighth lap.
    EXPECT_FLOAT_EQ(endless, 0.5f);
    EXPECT_TRUE(forever.IsActive());
    EXPECT_EQ(completions, 1);
}

using TweenRunning = TweenTest;

TEST_F(TweenRunning, StepsInCreationOrderAndStartsTweensMadeDuringAStepOnTheNext) {
    std::vector<std::string> order;
    // Makes a setter that records its name and ignores the value. The name is copied because the
    // parameter is gone by the time the setter runs.
    auto noting = [&](std::string name) { return [&order, name](float) { order.push_back(name); }; };
    auto zero = [] { return 0.0f; };
    Tween::To(&owner, zero, noting("a"), 1.0f, 0.5f).OnComplete([&] {
        Tween::To(&owner, zero, noting("late"), 1.0f, 0);
    });
    Tween::To(&owner, zero, noting("b"), 1.0f, 1.0f);
    Step(0.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    // b and "late" remain: the new tween is already counted but has not been stepped, although its
    // duration is zero.
    EXPECT_EQ(runner.Count(), 2);
    Step(0.25f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "b", "late"}));
}

TEST_F(TweenRunning, NothingRunsOnceTheOwnerIsGone) {
    TweenOwner other;
    auto dying = std::make_unique<TweenOwner>();
    int writes = 0, completions = 0;
    auto zero = [] { return 0.0f; };
    auto write = [&](float) { ++writes; };
    auto complete = [&] { ++completions; };
    auto ended = Tween::To(&other, zero, write, 1.0f, 1.0f).OnComplete(complete);
    auto destroyed = Tween::To(dying.get(), zero, write, 1.0f, 1.0f).OnComplete(complete);
    Tween::DelayedCall(dying.get(), 0.5f, complete);
    // The nested tween's own owner lives on, so it can stop only because the sequence around it
    // does.
    Tween::Sequence(&other).Append(Tween::To(&owner, zero, write, 1.0f, 1.0f)).OnComplete(complete);
    Step(0.25f);
    // One write each from the two tweens and the nested one; the delayed call has no setter.
    EXPECT_EQ(writes, 3);
    other.End();
    dying.reset();
    // Handles report the end at once, before the runner takes another step.
    EXPECT_FALSE(ended.IsActive());
    EXPECT_FALSE(destroyed.IsActive());
    Step(1, 2);
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(runner.Count(), 0);
}

TEST_F(TweenRunning, HandlesOfFinishedKilledOrDroppedTweensAreHarmless) {
    float value = 0;
    int completions = 0;
    TweenHandle none;
    // An empty handle accepts the whole chain and does nothing, so callers need no check.
    none.SetEase(Ease::InBack).SetDelay(1).SetStart(2.0f).OnComplete([] {}).Kill(true);
    EXPECT_FALSE(none.IsActive());

    auto tween = Move(value, 3.0f, 1.0f).OnComplete([&] { ++completions; });
    tween.Kill(true);  // jumps to the end before ever being stepped
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completions, 1);
    tween.Kill(true);
    Step(1);  // the runner drops it; the handle stays safe
    // The 10 would show in the count if the finished tween still took a callback.
    tween.SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { completions += 10; }).Kill(true);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(completions, 1);

    auto stopped = Move(value, 9.0f, 1.0f).OnComplete([&] { ++completions; });
    Step(0.5f);
    const float halfway = value;
    // A plain kill leaves the value where it is and skips the completion.
    stopped.Kill();
    Step(1);
    EXPECT_EQ(value, halfway);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenRunning, KillingATweenOrItsOwnerFromItsOwnCallbackIsSafe) {
    auto dying = std::make_unique<TweenOwner>();
    int completions = 0;
    auto zero = [] { return 0.0f; };
    auto complete = [&] { ++completions; };
    // The handle exists before the tween so that the setter can capture it by reference.
    TweenHandle self;
    auto killSelf = [&](float) { self.Kill(); };
    self = Tween::To(&owner, zero, killSelf, 1.0f, 1.0f).OnComplete(complete);
    TweenHandle finishing;
    auto finishFromSetter = [&](float v) {
        // Completion writes the end value 1 through this same setter. The check keeps that last
        // write from asking for another kill.
        if (v < 1) finishing.Kill(true);  // completes once this step of it is over
    };
    finishing = Tween::To(&owner, zero, finishFromSetter, 1.0f, 1.0f).OnComplete([&] {
        ++completions;
        // Killing again from the completion callback must not run the callback a second time.
        finishing.Kill(true);
    });
    // Destroys the owner while the runner is still inside a setter of that owner's tween.
    auto destroyOwner = [&](float) { dying.reset(); };
    auto last = Tween::To(dying.get(), zero, destroyOwner, 1.0f, 1.0f).OnComplete(complete);
    Step(0.25f);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(finishing.IsActive());
    EXPECT_FALSE(last.IsActive());
    EXPECT_EQ(dying, nullptr);
    EXPECT_EQ(completions, 1);  // only the one killed with completion
    Step(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(runner.Count(), 0);
}

TEST_F(TweenRunning, AThrowingSetterOrCallbackIsLoggedAndKillsOnlyItsTween) {
    float good = 0;
    int calls = 0;
    auto breaks = [](float) { throw std::runtime_error("setter broke"); };
    auto bad = Tween::To(
        &owner, [] { return 0.0f; }, breaks, 1.0f, 1.0f);
    Tween::DelayedCall(&owner, 1, [] { throw std::runtime_error("timer broke"); });
    Move(good, 1.0f, 1.0f).OnComplete([&] { ++calls; });
    log->ExpectError("setter broke");
    Step(0.5f);
    log->Verify();
    EXPECT_FALSE(bad.IsActive());
    log->ExpectError("timer broke");
    // The timer and `good` both end in this step. The timer was made first, so its exception must
    // not keep the runner from stepping `good`.
    Step(0.5f);
    log->Verify();
    EXPECT_EQ(good, 1.0f);
    EXPECT_EQ(calls, 1);

    auto completing = Tween::DelayedCall(&owner, 1, [] { throw std::runtime_error("completion broke"); });
    log->ExpectError("completion broke");
    // Outside a step the exception is logged as well and does not reach the caller of Kill.
    EXPECT_NO_THROW(completing.Kill(true));
    EXPECT_FALSE(completing.IsActive());
}

TEST_F(TweenRunning, ANestedStepIsRefused) {
    // The inner step is refused with a logged error; the fixture's teardown checks that it was
    // reported.
    Tween::DelayedCall(&owner, 0, [&] { runner.Step(1, 1); });
    log->ExpectError("stepped from inside a tween");
    Step(1);
}

}  // namespace
