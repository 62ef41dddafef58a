/*
 * Records which handlers an event calls, and in what order, while owners end and handlers come and
 * go. Handlers write into a shared list, so one comparison covers order, number and argument. Each
 * handler is added with an owner, by which it is later removed or skipped.
 */
#include "engine/base/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Listener : Tracked {
    std::vector<std::string>* calls;
    std::string name;
    Listener(std::vector<std::string>* c, std::string n) : calls(c), name(std::move(n)) {}
    void Hear(int value) { calls->push_back(name + std::to_string(value)); }
};

TEST(Event, RaisesInOrderOfAddingAndSkipsEndedOwners) {
    std::vector<std::string> calls;
    Event<int> event;
    Listener a(&calls, "a");
    auto b = std::make_unique<Listener>(&calls, "b");
    Listener c(&calls, "c");
    event.Add(&a, &Listener::Hear);
    event.Add(b.get(), &Listener::Hear);
    event.Add(&c, &Listener::Hear);
    event.Raise(5);
    // The event is not told; it has to notice by itself that the owner is gone, and Count no
    // longer includes it.
    b.reset();
    event.Raise(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"a5", "b5", "c5", "a6", "c6"}));
    EXPECT_EQ(event.Count(), 2);
}

TEST(Event, ARaiseWalksTheHandlersPresentAtItsStartLessThoseRemoved) {
    std::vector<std::string> calls;
    Event<> event;
    Listener a(&calls, "a"), b(&calls, "b"), late(&calls, "late");
    event.Add(&a, [&] {
        calls.push_back("a");
        // Takes out b's handler without naming it, before its turn in the raise now running, so
        // "b" is not heard even once.
        event.Remove(&b, nullptr);
        event.Add(&late, [&] { calls.push_back("late"); });
    });
    event.Add(&b, [&] { calls.push_back("b"); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "late"}));  // the second "late" came during the raise
}

TEST(Event, RemoveTakesOneMatchAndAnExceptionEndsTheRaise) {
    std::vector<std::string> calls;
    Event<int> event;
    Listener a(&calls, "a");
    event.Add(&a, &Listener::Hear);
    event.Add(&a, &Listener::Hear);
    // The same handler was added twice, so one removal leaves one call.
    event.Remove(&a, &Listener::Hear);
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));

    Listener thrower(&calls, "t");
    Event<> failing;
    failing.Add(&thrower, [] { throw std::runtime_error("boom"); });
    failing.Add(&a, [&] { calls.push_back("after"); });
    EXPECT_THROW(failing.Raise(), std::runtime_error);
    // The exception left through Raise before the second handler was reached, so the last entry is
    // still the old one.
    EXPECT_EQ(calls.back(), "a1");
    failing.RemoveAll(&thrower);
    failing.Raise();
    EXPECT_EQ(calls.back(), "after");
}

}  // namespace
