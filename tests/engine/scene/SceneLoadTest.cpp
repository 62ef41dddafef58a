/*
 * Checks scene loading, objects kept across loads, separate applications and template building. A
 * load request is only queued; it is carried out before the next frame's steps, so tests look at
 * the state both before and after that frame. Two scenes whose loaders name each other make each
 * frame lead to the next load. A service kept across those loads counts them and writes to a
 * journal, which also shows when the old scene's objects end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Instance.h"
#include "support/TestApp.h"

namespace {

std::vector<std::string> journal;

/// A service that keeps itself across loads, the way the game's managers do.
class Keeper : public Component {
public:
    static Ref<Keeper> Instance() { return InstanceSlot<Keeper>(); }
    int loads = 0;

protected:
    void OnCreate() override {
        // A second copy asks for its own destruction and returns before it registers, so it
        // neither replaces the kept service nor counts loads. A Ref to an ended component tests
        // false, so a new service can take over an empty slot.
        if (Instance() && Instance() != this) {
            Destroy(Object());
            return;
        }
        InstanceSlot<Keeper>() = this;
        Application::Current().KeepAcrossLoads(Object());
        // Registered during creation, which comes early enough to hear the load of the service's
        // own scene.
        Application::Current().OnSceneLoaded.Add(this, &Keeper::Loaded);
    }

private:
    void Loaded(Scene& scene, LoadSceneMode) {
        ++loads;
        journal.push_back("loaded " + scene.Name());
    }
};

/// Loads the named scene from inside a frame step.
class Loader : public Component {
public:
    // Empty means no load is requested.
    std::string next;

protected:
    void OnFrame() override {
        if (!next.empty()) Application::Current().LoadScene(next);
    }
    void OnDestroy() override { journal.push_back("end loader"); }
};

std::vector<SceneDefinition> Scenes() {
    return {{"Menu",
             [](Scene& scene) {
                 scene.AddObject("Services").AddComponent<Keeper>();
                 auto& loader = scene.AddObject("Loader");
                 // Only the menu's loader carries the tag, so finding none in the level shows that
                 // the old loader is gone.
                 loader.SetTag("Player");
                 loader.AddComponent<Loader>().next = "Level";
             }},
            {"Level", [](Scene& scene) {
                 scene.AddObject("Ground");
                 scene.AddObject("Loader").AddComponent<Loader>().next = "Menu";
             }}};
}

TEST(SceneLoad, LoadsHappenBetweenFramesAndKeptObjectsSurvive) {
    journal.clear();
    TestApp t(Scenes());
    t.Frame();
    EXPECT_EQ(t->ActiveScene().Name(), "Menu");
    EXPECT_EQ(t->ActiveScene().BuildIndex(), 0);
    Ref<Keeper> keeper = Keeper::Instance();
    ASSERT_TRUE(keeper);
    EXPECT_EQ(t->FindObjectsWithTag("Player").size(), 1u);
    EXPECT_TRUE(t->IsLoadingScene());  // the loader asked for the level; the load runs before the next frame

    t.Frame();
    EXPECT_EQ(t->ActiveScene().Name(), "Level");
    // The old scene's objects end before the new scene is announced.
    EXPECT_EQ(journal, (std::vector<std::string>{"loaded Menu", "end loader", "loaded Level"}));
    EXPECT_TRUE(keeper);
    EXPECT_NE(t->FindObject("Ground"), nullptr);
    EXPECT_TRUE(t->FindObjectsWithTag("Player").empty());

    t.Frame();  // back to the menu: its copy of the service destroys itself
    EXPECT_EQ(t->ActiveScene().Name(), "Menu");
    EXPECT_EQ(Keeper::Instance(), keeper);
    EXPECT_EQ(t->FindObjectsOfType<Keeper>().size(), 1u);
    // Menu, Level and Menu again make three, all heard by the first service.
    EXPECT_EQ(keeper->loads, 3);
}

TEST(SceneLoad, AnUnknownSceneIsAnErrorAndChangesNothing) {
    TestApp t({{"Only", nullptr}});
    t.Frame();
    t.log().ExpectError("Scene 'Nowhere' cannot be loaded");
    t->LoadScene("Nowhere");
    EXPECT_FALSE(t->IsLoadingScene());
}

TEST(SceneLoad, TwoApplicationsInOneProcessShareNothing) {
    // Both get the seed 7. The calls go through In so that Time, Random and the instance slot
    // resolve to that application.
    TestApp host(Scenes(), 7), client(Scenes(), 7);
    host.In([&] { host.Frame(); });
    client.In([&] { client.Frame(); });
    Ref<Keeper> a, b;
    host.In([&] { a = Keeper::Instance(); });
    client.In([&] { b = Keeper::Instance(); });
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.Get(), b.Get());

    float ra = 0, rb = 0;
    host.In([&] { ra = Random::Value(); });
    client.In([&] { rb = Random::Value(); });
    // One draw each from equal seeds must match; a shared sequence would have moved on for the
    // second draw.
    EXPECT_EQ(ra, rb);  // same seed, own sequences

    host.In([&] { Time::SetTimeScale(0.5f); });
    client.In([&] { EXPECT_EQ(Time::TimeScale(), 1.0f); });
    host.In([&] { host->CreateObject("OnlyHere"); });
    client.In([&] { EXPECT_EQ(client->FindObject("OnlyHere"), nullptr); });
}

TEST(SceneLoad, TemplatesBuildTheirTreeBeforeAnyStep) {
    TestApp t;
    struct Reader : Component {
        int childCountAtCreate = -1;
        void OnCreate() override { childCountAtCreate = static_cast<int>(Object().Children().size()); }
    };
    Template crate("Crate", [](SceneObject& root) {
        // Added ahead of the children on purpose: the count of 2 holds only if creation steps wait
        // until the whole builder has run.
        root.AddComponent<Reader>();
        root.AddChild("Lid");
        root.AddChild("Body");
    });
    auto& made = t->Instantiate(crate, {1, 2, 3}, Math::Identity);
    EXPECT_EQ(made.Name(), "Crate");
    EXPECT_EQ(made.Position(), Vector3(1, 2, 3));
    EXPECT_EQ(made.GetComponent<Reader>()->childCountAtCreate, 2);
}

}  // namespace

namespace {

/// Ends its own object and asks for a scene from inside a notification, as a return to the menu does.
class Quitter : public Component {
public:
    Event<> OnQuit;

protected:
    void OnCreate() override { OnQuit.Add(this, &Quitter::Quit); }

private:
    void Quit() {
        // This only schedules the end, so the object and its event can still be used in the lines
        // below.
        Destroy(Object());
        Application::Current().LoadScene("Level");
        OnQuit.Add(this, &Quitter::Quit);  // added during its own raise: not called by it
    }
};

TEST(SceneLoad, AHandlerCanEndItsObjectAndLoadAScene) {
    TestApp t({{"Menu", nullptr}, {"Level", nullptr}});
    t.Frame();
    EXPECT_FALSE(t->IsLoadingScene());
    auto& quitter = t->CreateObject("Quitter").AddComponent<Quitter>();
    Ref<Quitter> ref = quitter;
    quitter.OnQuit.Raise();
    EXPECT_TRUE(ref);  // ends at the end of the frame, not on the handler's stack
    // The handler ran outside a frame and its request is still queued, so the scene changes in the
    // frame that follows.
    EXPECT_EQ(t->ActiveScene().Name(), "Menu");
    t.Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(t->ActiveScene().Name(), "Level");
}

}  // namespace
