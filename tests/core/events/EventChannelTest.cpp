/*
 * Exercises integer event channels, which hold a list of listeners and call them when a value is
 * invoked. Listeners built from a template share one channel and append their name and the value
 * to one string list, so a single comparison checks who was called and in what order. The cases
 * cover reuse of a freed place, inactive or incomplete listeners, changes to the list in the
 * middle of a raise, and an exception leaving a response.
 */
#include "core/events/EventChannel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestApp.h"

using namespace EventChannel;

namespace {

// Listeners keep a raw pointer to this object in their responses, so it must stay at one address
// for as long as the channel can be invoked.
struct Wiring {
    std::shared_ptr<EventChannelSOInt> channel = std::make_shared<EventChannelSOInt>();
    std::vector<std::string> heard;

    /// A listener object as scene data would author it: fields set before its creation step.
    Ref<SceneObject> Listener(const std::string& name, bool active = true) {
        return Instantiate(Template(name, [this, name, active](SceneObject& object) {
            object.SetActive(active);
            auto& listener = object.AddComponent<EventListenerInt>();
            listener.eventChannelSO = channel;
            listener.responseEvent = std::vector<EventListenerInt::Response>{
                [this, name](int value) { heard.push_back(name + std::to_string(value)); }};
        }));
    }
};

TEST(EventChannels, RaiseWalksListenersInRegistrationOrderReusingTheLastFreedPlace) {
    TestApp t;
    Wiring w;
    w.Listener("A");
    auto b = w.Listener("B");
    w.Listener("C");
    w.channel->Invoke(5);
    EXPECT_EQ(w.heard, (std::vector<std::string>{"A5", "B5", "C5"}));

    Destroy(*b);
    // The frame completes the destruction, so B's place is free before D registers. D then takes
    // the middle place and is heard between A and C instead of at the end.
    t.Frame();
    w.Listener("D");
    w.heard.clear();
    w.channel->Invoke(6);
    EXPECT_EQ(w.heard, (std::vector<std::string>{"A6", "D6", "C6"}));
}

TEST(EventChannels, InactiveListenersHearAndMissingPartsAreQuiet) {
    TestApp t;
    Wiring w;
    auto sleeping = w.Listener("Sleeping", false);
    sleeping->SetActive(true);  // created at its first activation
    sleeping->SetActive(false);
    auto& bare = t->CreateObject("Bare").AddComponent<EventListenerInt>();  // no channel: registers nowhere
    (void)bare;
    auto& silent = t->CreateObject("Silent").AddComponent<EventListenerInt>();
    silent.eventChannelSO = w.channel;
    w.channel->Register(&silent);  // no response list: skipped
    w.channel->Register(&silent);  // once only
    w.channel->Invoke(1);
    EXPECT_EQ(w.heard, (std::vector<std::string>{"Sleeping1"}));
    // Sleeping and silent make two: the bare listener has no channel, and the second Register of
    // the same pointer adds nothing.
    EXPECT_EQ(w.channel->Count(), 2u);

    EventChannelSO<> empty;
    empty.Invoke(Empty{});
}

TEST(EventChannels, ChangesDuringARaiseDoNotDisturbIt) {
    TestApp t;
    Wiring w;
    auto a = w.Listener("A");
    auto b = w.Listener("B");
    // This response runs after A's recording one, so "A1" is already in the list when B is removed
    // and Late is added. Neither of them may hear value 1.
    a->GetComponent<EventListenerInt>()->responseEvent->push_back([&](int) {
        w.channel->DeRegister(b->GetComponent<EventListenerInt>());
        w.Listener("Late");
    });
    w.channel->Invoke(1);
    EXPECT_EQ(w.heard, (std::vector<std::string>{"A1"}));

    // B, removed and registered again during a raise, takes back its place but first hears the next raise.
    auto* listenerB = b->GetComponent<EventListenerInt>();
    w.channel->Register(listenerB);
    // Replacing the last response keeps the first one, which records, and drops the one that would
    // create another Late on each raise.
    a->GetComponent<EventListenerInt>()->responseEvent->back() = [&](int) {
        w.channel->DeRegister(listenerB);
        w.channel->Register(listenerB);
    };
    w.heard.clear();
    w.channel->Invoke(3);
    EXPECT_EQ(w.heard, (std::vector<std::string>{"A3", "Late3"}));

    auto thrower = w.Listener("T");
    thrower->GetComponent<EventListenerInt>()->responseEvent->push_back([](int) { throw std::runtime_error("x"); });
    w.heard.clear();
    EXPECT_THROW(w.channel->Invoke(2), std::runtime_error);
}

}  // namespace
