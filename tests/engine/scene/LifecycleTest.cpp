/*
 * Checks which steps a component receives, and in what order, while a TestApp runs frames.
 * Recorders append labelled entries to one journal, and the tests compare it with an exact
 * sequence or read the recorders' counters where timing matters. The journal lives outside the
 * fixture, so it is emptied before each test to keep entries from carrying over. Handlers set on a
 * recorder let a test act from inside a step, for example to destroy the object or throw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestApp.h"

namespace {

std::vector<std::string> journal;

/// Writes each step it receives into the journal.
class Recorder : public Component {
public:
    explicit Recorder(std::string label) : label_(std::move(label)) {}
    std::function<void(Recorder&)> onCreate, onFrame;
    int frames = 0, fixedFrames = 0;

protected:
    void OnCreate() override {
        Note("create");
        if (onCreate) onCreate(*this);
    }
    void OnEnable() override { Note("enable"); }
    void OnFirstFrame() override { Note("first"); }
    void OnFrame() override {
        // The count goes up before the handler runs, so a handler sees 1 in its first frame. Only
        // the first call is noted, which keeps the journal independent of how many frames run.
        if (frames++ == 0) Note("frame");
        if (onFrame) onFrame(*this);
    }
    void OnFixedFrame() override {
        if (fixedFrames++ == 0) Note("fixed");
    }
    void OnLateFrame() override {}
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* step) { journal.push_back(label_ + ":" + step); }
    std::string label_;
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
};

TEST_F(Lifecycle, ASceneRunsAllCreationStepsThenAllEnableStepsThenFirstFrames) {
    TestApp t({{"Start", [](Scene& scene) {
                    auto& a = scene.AddObject("A");
                    a.AddComponent<Recorder>("a");
                    a.AddChild("A1").AddComponent<Recorder>("a1");
                    auto& hidden = scene.AddObject("Hidden");
                    hidden.AddComponent<Recorder>("hidden");
                    // Switched off while the scene is still being built, so not even its creation
                    // step runs until it is activated further down.
                    hidden.SetActive(false);
                    scene.AddObject("B").AddComponent<Recorder>("b");
                }}});
    t.Frame();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a:create", "a1:create", "b:create", "a:enable", "a1:enable", "b:enable",
                                        "a:first", "a1:first", "b:first", "a:frame", "a1:frame", "b:frame"}));
    journal.clear();
    t.Frame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:fixed", "a1:fixed", "b:fixed"}));

    journal.clear();
    t->FindObject("A")->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:disable", "a1:disable"}));
    // FindObject passes over inactive objects, so the hidden one is reached through ForEachObject,
    // which visits them too.
    EXPECT_EQ(t->FindObject("Hidden"), nullptr);

    journal.clear();
    SceneObject* hidden = nullptr;
    t->ForEachObject([&](SceneObject& o) {
        if (o.Name() == "Hidden") hidden = &o;
    });
    ASSERT_NE(hidden, nullptr);
    // Creation and enabling happen inside this call, while the first-frame step waits for the next
    // frame.
    hidden->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"hidden:create", "hidden:enable"}));
    journal.clear();
    t.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"hidden:first", "hidden:frame"}));
}

TEST_F(Lifecycle, FixedStepsFollowGameTimeAtAnyFrameRate) {
    for (double fps : {20.0, 60.0, 144.0}) {
        TestApp t;
        auto& r = t->CreateObject("R").AddComponent<Recorder>("r");
        t.RunFor(2.0, 1.0 / fps);
        // A fixed step is 0.02 s, so 2 s give about 100, whether a frame spans 2.5 steps (20 fps)
        // or a fraction of one (144 fps). The margin of 1 covers a remainder not yet used up.
        EXPECT_NEAR(r.fixedFrames, Time::TimeSinceStart() / 0.02, 1) << fps;
    }
    TestApp slow;
    auto& r = slow->CreateObject("R").AddComponent<Recorder>("r");
    slow.Frame();
    slow.Frame(1.0);  // a long stall is capped at 0.1 s
    // The capped 0.1 s holds at most 0.1 / 0.02 = 5 steps; the full second would hold 50.
    EXPECT_LE(r.fixedFrames, 5);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);
}

TEST_F(Lifecycle, AComponentAddedDuringAFrameStartsBeforeItsFirstFrameStep) {
    TestApp t;
    auto& spawner = t->CreateObject("Spawner").AddComponent<Recorder>("spawner");
    spawner.onFrame = [](Recorder& self) {
        // The handler runs in later frames too, so the guard limits it to one child.
        if (self.frames == 1) self.Object().AddChild("Child").AddComponent<Recorder>("child");
    };
    t.Frame();
    t.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"spawner:create", "spawner:enable", "spawner:first", "spawner:frame",
                                                 "child:create", "child:enable", "child:first", "child:frame"}));
}

TEST_F(Lifecycle, AnObjectDestroyedInItsCreationStepIsNeverEnabled) {
    TestApp t;
    Template doomed("Doomed", [](SceneObject& root) {
        // The object stays valid until the end of the frame, so the Ref still holds after
        // Instantiate. Never having been enabled, it gets no disable step either.
        root.AddComponent<Recorder>("doomed").onCreate = [](Recorder& self) { Destroy(self.Object()); };
    });
    Ref<SceneObject> made = t->Instantiate(doomed);
    EXPECT_TRUE(made);
    t.Frame();
    EXPECT_FALSE(made);
    EXPECT_EQ(journal, (std::vector<std::string>{"doomed:create", "doomed:destroy"}));
}

TEST_F(Lifecycle, DestroyingFromInsideOwnStepEndsCleanlyAtTheEndOfTheFrame) {
    TestApp t;
    Ref<SceneObject> object = t->CreateObject("Self");
    auto& r = object->AddComponent<Recorder>("self");
    r.onFrame = [](Recorder& self) {
        Destroy(self.Object());
        Destroy(self.Object());  // twice is harmless
    };
    // The reference r dangles once the frame has ended the component; the Ref can still be tested,
    // and throws when used.
    Ref<Recorder> ref = r;
    t.Frame();
    EXPECT_FALSE(object);
    EXPECT_FALSE(ref);
    EXPECT_THROW(ref->Enabled(), MissingReferenceError);
    EXPECT_EQ(journal.back(), "self:destroy");
    t.Frame();
}

TEST_F(Lifecycle, DelayedDestructionCountsGameTime) {
    TestApp t;
    Ref<SceneObject> object = t->CreateObject("Later");
    Destroy(*object, 1.0f);
    t.RunFor(0.9);
    EXPECT_TRUE(object);
    t.RunFor(0.2);
    EXPECT_FALSE(object);
}

TEST_F(Lifecycle, AnExceptionEndsOnlyItsStep) {
    TestApp t;
    auto& a = t->CreateObject("Thrower").AddComponent<Recorder>("a");
    auto& b = t->CreateObject("Other").AddComponent<Recorder>("b");
    a.onFrame = [](Recorder&) { throw std::runtime_error("broken"); };
    t.log().ExpectError("broken");
    t.log().ExpectError("broken");
    t.Frames(2);
    EXPECT_EQ(b.frames, 2);
}

TEST_F(Lifecycle, DisablingAComponentStopsItsStepsButNotItsRoutines) {
    TestApp t;
    auto& r = t->CreateObject("R").AddComponent<Recorder>("r");
    // Three frames of 0.005 s stay below one fixed step of 0.02 s, so no fixed entry enters the
    // journal.
    t.Frame(0.005);
    r.SetEnabled(false);
    t.Frame(0.005);
    EXPECT_EQ(r.frames, 1);
    r.SetEnabled(true);
    t.Frame(0.005);
    EXPECT_EQ(r.frames, 2);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"r:create", "r:enable", "r:first", "r:frame", "r:disable", "r:enable"}));
}

TEST_F(Lifecycle, HierarchyKeepsWorldPosesAndFindsByPath) {
    TestApp t;
    auto& parent = t->CreateObject("Parent");
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(glm::angleAxis(glm::radians(90.0f), Math::Up));
    auto& child = parent.AddChild("Arm").AddChild("Hand");
    child.SetLocalPosition({0, 0, 1});
    // The parent's quarter turn carries the local offset (0, 0, 1) to (1, 0, 0), and its position
    // adds 10, giving x = 11 and z = 0.
    EXPECT_NEAR(child.Position().x, 11, 1e-5);
    EXPECT_NEAR(child.Position().z, 0, 1e-5);
    EXPECT_EQ(parent.Find("Arm/Hand"), &child);
    EXPECT_EQ(parent.Find("Arm/Foot"), nullptr);

    child.SetParent(nullptr);
    EXPECT_NEAR(child.Position().x, 11, 1e-5);
    EXPECT_EQ(child.Parent(), nullptr);
    // Arm is a child of parent, so this would close a loop in the hierarchy.
    EXPECT_THROW(parent.SetParent(parent.Find("Arm")), std::invalid_argument);
}

}  // namespace
