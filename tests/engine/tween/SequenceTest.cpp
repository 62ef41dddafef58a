/*
 * Builds sequences of tweens, intervals and callbacks and checks when each item runs and what ends
 * the whole. The fixture keeps its own clock beside the runner: a step advances both, and
 * callbacks write the clock's time and a name into one list. Tests then compare that list with the
 * expected timeline, so it shows order and timing together.
 */
#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tween/TweenFixture.h"

namespace {

/// Sequences stepped in quarter seconds, with a record of what happened at which time.
class SequenceTest : public TweenTest {
protected:
    // The clock moves before the step, so an event carries the time at which its step ends. A
    // quarter is exact in binary, so the sums stay exact and print as plain text such as "0.75".
    void Quarter(int count = 1) {
        for (int i = 0; i < count; ++i) {
            now += 0.25f;
            Step(0.25f);
        }
    }
    void Note(const std::string& what) { events.push_back(fmt::format("{} {}", now, what)); }
    std::function<void()> Noting(std::string what) {
        return [this, what] { Note(what); };
    }

    /// A linear tween of `value` to 1 that notes its start and its completion.
    TweenHandle Noted(std::string name, float& value, float duration) {
        // The getter doubles as the start marker: a tween reads its start value when it begins,
        // and a second read would add a second "start" event. `value` is held by reference and has
        // to outlive the tween.
        auto get = [this, name, &value] {
            Note(name + " start");
            return value;
        };
        auto set = [&value](float v) { value = v; };
        return Tween::To(&owner, get, set, 1.0f, duration).SetEase(Ease::Linear).OnComplete(Noting(name + " done"));
    }

    float now = 0;
    std::vector<std::string> events;
};

TEST_F(SequenceTest, PlacesAppendedJoinedInsertedIntervalAndCallbackItemsOnOneTimeline) {
    float a = 0, b = 0, c = 0, d = 0;
    Tween::Sequence(&owner)
        .Append(Noted("a", a, 1))   // 0 .. 1
        .Join(Noted("b", b, 0.5f))  // 0 .. 0.5
        .AppendInterval(0.5f)       // to 1.5
        .AppendCallback(Noting("appended call"))
        .Insert(0.25f, Noted("c", c, 0.25f))  // 0.25 .. 0.5
        .InsertCallback(0.75f, Noting("inserted call"))
        .Append(Noted("d", d, 0.5f))  // 1.5 .. 2
        .OnComplete(Noting("sequence done"));
    Quarter(2);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Quarter(6);
    // An item runs in the step that reaches its time, bounds included, so c at 0.25 starts in the
    // very first step. At 1.5 the appended call comes before d, as they were added, and at 2 the
    // last tween completes before its sequence does.
    EXPECT_EQ(events, (std::vector<std::string>{"0.25 a start", "0.25 b start", "0.25 c start", "0.5 b done",
                                                "0.5 c done", "0.75 inserted call", "1 a done", "1.5 appended call",
                                                "1.5 d start", "2 d done", "2 sequence done"}));
    EXPECT_EQ(d, 1.0f);
    EXPECT_EQ(runner.Count(), 0);
}

TEST_F(SequenceTest, ALegStartsFromWhereThePreviousLegLeftTheValue) {
    // A pulse: up to a peak, then back to 0, each leg with the default ease.
    float intensity = 0.2f;
    auto pulse = Tween::Sequence(&owner).Append(Move(intensity, 1.0f, 0.5f)).Append(Move(intensity, 0.0f, 0.5f));
    EXPECT_EQ(runner.Count(), 1);  // the legs run inside the sequence
    Quarter();
    // OutQuad at half time is 0.75, so the value is 0.2 + 0.8 * 0.75 = 0.8.
    EXPECT_FLOAT_EQ(intensity, 0.2f + 0.8f * 0.75f);
    Quarter();
    EXPECT_EQ(intensity, 1.0f);
    Quarter();
    // From 1 down to 0 at 0.75 leaves 0.25; a start of 0.2 would have left 0.05.
    EXPECT_FLOAT_EQ(intensity, 0.25f);  // the second leg took 1 as its start, not the 0.2 of before
    EXPECT_TRUE(pulse.IsPlaying());
    Quarter();
    EXPECT_EQ(intensity, 0.0f);
    EXPECT_FALSE(pulse.IsActive());
}

TEST_F(SequenceTest, TheSequenceEaseReshapesItsWholeTimeAndItsDelayAndRealTimeApply) {
    float value = 0;
    Tween::Sequence(&owner)
        .Append(Move(value, 1.0f, 1.0f).SetEase(Ease::Linear))
        .SetEase(Ease::InQuad)
        .SetDelay(0.5f)
        .SetRealTime(true);
    // The scaled delta is 0 throughout, so only real time can move the sequence. This step is used
    // up by the delay.
    runner.Step(0, 0.5f);
    EXPECT_EQ(value, 0.0f);
    runner.Step(0, 0.5f);
    // Half of the one second has passed and InQuad turns 0.5 into 0.25, which the linear tween
    // inside passes on unchanged.
    EXPECT_FLOAT_EQ(value, 0.25f);
    runner.Step(0, 0.5f);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(SequenceTest, KillingTheSequenceOrItsOwnerFromInsideStopsTheRestOfIt) {
    float value = 0;
    // Declared ahead of the assignment because the callback captures it by reference; the callback
    // first runs in a later step, when the handle is set.
    SequenceHandle sequence;
    sequence = Tween::Sequence(&owner)
                   .InsertCallback(0.25f, [&] { sequence.Kill(); })
                   .Insert(0.25f, Move(value, 1.0f, 1.0f))
                   .OnComplete(Noting("done"));
    Quarter(8);
    // The callback and the tween share the time 0.25, and the callback was placed first, so the
    // tween never writes.
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(sequence.IsActive());

    auto dying = std::make_unique<TweenOwner>();
    Tween::Sequence(dying.get())
        .AppendCallback([&] { dying.reset(); })
        .AppendCallback(Noting("after the owner"))
        .OnComplete(Noting("done"));
    // Both callbacks sit at time 0, so the second would run in the same step if the owner's end
    // were not noticed between items.
    Quarter(2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(runner.Count(), 0);
}

TEST_F(SequenceTest, CompletingTheSequenceFromOneOfItsCallbacksRunsTheRestOnce) {
    float value = 0;
    SequenceHandle sequence;
    sequence = Tween::Sequence(&owner)
                   .AppendCallback([&] {
                       Note("first");
                       sequence.Kill(true);
                   })
                   .Append(Move(value, 1.0f, 2.0f))
                   .AppendCallback(Noting("last"))
                   .OnComplete(Noting("done"));
    Quarter();
    // The tween had two seconds to run, yet completing the sequence takes it to its end within
    // this step, and the remaining items carry the same time, 0.25.
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"0.25 first", "0.25 last", "0.25 done"}));
    Quarter(10);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(SequenceTest, AThrowingNestedTweenIsLoggedAndEndsItsSequence) {
    float value = 0;
    Tween::Sequence(&owner)
        .AppendCallback([] { throw std::runtime_error("nested call broke"); })
        .AppendCallback(Noting("after"))
        .OnComplete(Noting("done"));
    // This tween stands outside the sequence and has to finish despite the error.
    Move(value, 1.0f, 0.25f);
    log->ExpectError("nested call broke");
    Quarter(2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(value, 1.0f);
}

TEST_F(SequenceTest, ASequenceIsBuiltBeforeItsFirstStep) {
    auto sequence = Tween::Sequence(&owner).AppendInterval(5);
    auto stepped = Tween::DelayedCall(&owner, 1, [] {});
    auto taken = Tween::DelayedCall(&owner, 1, [] {});
    Tween::Sequence(&owner).Append(taken);
    // `taken` already belongs to another sequence, and a tween can be placed only once.
    EXPECT_THROW(sequence.Append(taken), std::logic_error);
    Quarter();
    // `stepped` has been run by the runner on its own, so it can no longer be nested.
    EXPECT_THROW(Tween::Sequence(&owner).Append(stepped), std::logic_error);
    // The first step closes the timeline to further items.
    EXPECT_THROW(sequence.AppendInterval(1), std::logic_error);
    TweenHandle none;
    EXPECT_NO_THROW(Tween::Sequence(&owner).Append(none));
    Tween::Sequence(&owner).AppendInterval(1).Append(Tween::DelayedCall(&owner, 1, [] {})).Kill();
    Quarter();                     // dropped before it was ever laid out
    EXPECT_EQ(runner.Count(), 3);  // the first sequence, the one holding `taken`, and `stepped`
}

TEST_F(SequenceTest, LoopsReplayTheTimelineAndItsCallbacks) {
    float value = 0;
    Tween::Sequence(&owner)
        .Append(Move(value, 1.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback(Noting("lap"))
        .SetLoops(2)
        .OnComplete(Noting("done"));
    Quarter(3);
    // After 0.75 s the second lap is half done. Had the start been read again, it would have been
    // 1 and the value would not have moved.
    EXPECT_FLOAT_EQ(value, 0.5f);  // from the start value taken in the first lap
    Quarter();
    EXPECT_EQ(events, (std::vector<std::string>{"0.5 lap", "1 lap", "1 done"}));
}

}  // namespace
