#include <gtest/gtest.h>

#include "support/TestApp.h"

namespace {

/// Holds the end of the program for a number of frames after the quit notice.
class SlowToEnd : public Component {
public:
    int framesLeft = -1;
    int notices = 0;

protected:
    void OnCreate() override {
        auto& app = Application::Current();
        app.OnQuit.Add(this, [this] {
            ++notices;
            framesLeft = 2;
        });
        app.HoldQuit(*this, [this] { return framesLeft > 0; });
    }
    void OnFrame() override {
        if (framesLeft > 0) --framesLeft;
    }
};

TEST(Quit, TheNoticeGoesOutOnceAndHoldersDelayTheEnd) {
    TestApp t;
    auto& slow = t->CreateObject("Slow").AddComponent<SlowToEnd>();
    t.Frame();
    EXPECT_FALSE(t->ReadyToEnd());  // nobody asked to quit
    t->Quit();
    EXPECT_EQ(slow.notices, 0);  // the notice goes out in the next frame
    t.Frame();
    EXPECT_EQ(slow.notices, 1);
    EXPECT_FALSE(t->ReadyToEnd());
    t.Frame();
    EXPECT_TRUE(t->ReadyToEnd());
    t->Quit();
    t.Frame();
    EXPECT_EQ(slow.notices, 1);
}

TEST(Quit, AHolderThatHasEndedHoldsNothing) {
    TestApp t;
    auto& slow = t->CreateObject("Slow").AddComponent<SlowToEnd>();
    t.Frame();
    t->Quit();
    t.Frame();
    EXPECT_FALSE(t->ReadyToEnd());
    Destroy(slow.Object());
    t.Frame();
    EXPECT_TRUE(t->ReadyToEnd());
}

}  // namespace
