/*
 * Runs coroutines on a component and checks when each wait resumes and what ends a routine early.
 * A routine leaves marks as it passes its waits, and the tests advance frames or time and compare
 * the marks. The application's routine count shows whether finished, stopped or failed routines
 * are really removed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestApp.h"

namespace {

class Waiter : public Component {
public:
    std::vector<std::string> marks;

    Routine Frames() {
        marks.push_back("start");
        co_await Wait::NextFrame();
        marks.push_back("next");
        co_await Wait::EndOfFrame();
        marks.push_back("end");
    }
    Routine Seconds(double s) {
        co_await Wait::Seconds(s);
        marks.push_back("scaled");
    }
    Routine RealSeconds(double s) {
        co_await Wait::RealSeconds(s);
        marks.push_back("real");
    }
    // The flag is held by reference across frames, so the caller's variable must outlive the
    // routine.
    Routine Until(bool& flag) {
        co_await Wait::Until([&flag] { return flag; });
        marks.push_back("until");
    }
    Routine Outer() {
        marks.push_back("outer");
        co_await Inner();
        marks.push_back("outer done");
    }
    Routine Inner() {
        co_await Wait::Seconds(0.5);
        marks.push_back("inner");
    }
    Routine Forever() {
        for (;;) {
            co_await Wait::NextFrame();
            marks.push_back("tick");
        }
    }
    // Marks go to a list owned by the caller, because the component's own list dies with it. Code
    // after Destroy still runs up to the next wait; the routine is never resumed from there.
    Routine DestroySelf(std::vector<std::string>& out) {
        co_await Wait::NextFrame();
        Destroy(Object());
        out.push_back("asked");
        co_await Wait::NextFrame();
        out.push_back("never");
    }
    Routine Throws() {
        // Waiting first makes the exception rise while a frame runs, not inside StartRoutine.
        co_await Wait::NextFrame();
        throw std::runtime_error("routine broke");
    }
};

TEST(Routines, WaitOnFramesTheEndOfTheFrameAndTime) {
    TestApp t;
    auto& w = t->CreateObject("W").AddComponent<Waiter>();
    t.Frame();
    w.StartRoutine(w.Frames());
    // StartRoutine runs the body at once up to its first wait. The next frame then passes both
    // remaining waits, since the end-of-frame wait finishes within the same frame.
    EXPECT_EQ(w.marks, (std::vector<std::string>{"start"}));
    t.Frame();
    EXPECT_EQ(w.marks, (std::vector<std::string>{"start", "next", "end"}));

    w.marks.clear();
    bool ready = false;
    w.StartRoutine(w.Seconds(1.0));
    w.StartRoutine(w.RealSeconds(1.0));
    w.StartRoutine(w.Until(ready));
    // With game time stopped, 1.1 s of running completes only the real-time wait. The scaled one
    // still has its whole second to go.
    Time::SetTimeScale(0);
    t.RunFor(1.1);
    EXPECT_EQ(w.marks, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1);
    t.RunFor(1.1);
    EXPECT_EQ(w.marks, (std::vector<std::string>{"real", "scaled"}));
    ready = true;
    t.Frame();
    EXPECT_EQ(w.marks.back(), "until");
}

TEST(Routines, AwaitingARoutineResumesWhenItEnds) {
    TestApp t;
    auto& w = t->CreateObject("W").AddComponent<Waiter>();
    w.StartRoutine(w.Outer());
    t.RunFor(0.4);
    EXPECT_EQ(w.marks, (std::vector<std::string>{"outer"}));
    // 0.4 + 0.2 s passes the inner wait of 0.5 s, and the outer routine goes on in the same run.
    t.RunFor(0.2);
    EXPECT_EQ(w.marks, (std::vector<std::string>{"outer", "inner", "outer done"}));
    EXPECT_EQ(t->Routines().Count(), 0);
}

TEST(Routines, StopOneStopAllAndStopWithTheObject) {
    TestApp t;
    auto& object = t->CreateObject("W");
    auto& w = object.AddComponent<Waiter>();
    RoutineHandle one = w.StartRoutine(w.Forever());
    w.StartRoutine(w.Forever());
    t.Frame();
    EXPECT_EQ(w.marks.size(), 2u);
    w.StopRoutine(one);
    EXPECT_FALSE(one.IsRunning());
    t.Frame();
    // Two routines gave two marks in one frame; the one left adds a third.
    EXPECT_EQ(w.marks.size(), 3u);
    w.StopAllRoutines();
    t.Frame();
    EXPECT_EQ(w.marks.size(), 3u);

    w.StartRoutine(w.Forever());
    // Deactivating the object ends its routines for good: activating it again does not resume
    // them, so the marks stay at 3.
    object.SetActive(false);
    t.Frame();
    object.SetActive(true);
    t.Frame();
    EXPECT_EQ(w.marks.size(), 3u);
    EXPECT_EQ(t->Routines().Count(), 0);
    t.log().ExpectError("cannot start on the inactive object W");
    object.SetActive(false);
    w.StartRoutine(w.Forever());
}

TEST(Routines, AnObjectCanDestroyItselfFromItsRoutine) {
    TestApp t;
    auto& w = t->CreateObject("W").AddComponent<Waiter>();
    Ref<Waiter> ref = w;
    std::vector<std::string> seen;
    w.StartRoutine(w.DestroySelf(seen));
    t.Frame();
    EXPECT_FALSE(ref);
    t.Frames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"asked"}));
    EXPECT_EQ(t->Routines().Count(), 0);
}

TEST(Routines, AnExceptionEndsTheRoutineAndIsLogged) {
    TestApp t;
    auto& w = t->CreateObject("Broken").AddComponent<Waiter>();
    w.StartRoutine(w.Throws());
    t.log().ExpectError("routine broke");
    t.Frames(2);
    EXPECT_EQ(t->Routines().Count(), 0);
}

}  // namespace
