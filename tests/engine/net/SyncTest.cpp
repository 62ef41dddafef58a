#include <gtest/gtest.h>

#include <map>

#include "NetRig.h"
#include "engine/animation/Animator.h"
#include "engine/net/AnimatorSync.h"
#include "engine/net/TransformSync.h"

namespace {

/// A stand-in animator: parameters by name, and a count of triggers fired.
class FakeAnimator : public Component, public AnimatorParameters {
public:
    std::map<std::string, float> values{{"Run", 0}, {"HitIndex", 0}, {"Blend", 0}};
    std::map<std::string, int> fired;
    std::vector<Parameter> parameters{
        {"Run", Kind::Bool}, {"HitIndex", Kind::Int}, {"Blend", Kind::Float}, {"GetHit", Kind::Trigger}};

    const std::vector<Parameter>& Parameters() const override { return parameters; }
    bool GetBool(const std::string& n) const override { return values.at(n) != 0; }
    void SetBool(const std::string& n, bool v) override { values[n] = v ? 1.0f : 0.0f; }
    std::int32_t GetInteger(const std::string& n) const override { return static_cast<std::int32_t>(values.at(n)); }
    void SetInteger(const std::string& n, std::int32_t v) override { values[n] = static_cast<float>(v); }
    float GetFloat(const std::string& n) const override { return values.at(n); }
    void SetFloat(const std::string& n, float v) override { values[n] = v; }
    void SetTrigger(const std::string& n) override { ++fired[n]; }
};

/// Driven by its owner, as a player's character is.
class OwnerAnimatorSync : public AnimatorSync {
protected:
    bool IsServerAuthoritative() const override { return false; }
};

Template Mover() {
    static Template mover("Mover", [](SceneObject& root) {
        root.AddComponent<NetworkedObject>();
        root.AddComponent<TransformSync>();
        root.AddComponent<FakeAnimator>();
        root.AddComponent<OwnerAnimatorSync>();
    });
    return mover;
}

/// Driven by the host, as an enemy is.
Template Walker() {
    static Template walker("Walker", [](SceneObject& root) {
        root.AddComponent<NetworkedObject>();
        root.AddComponent<FakeAnimator>();
        root.AddComponent<AnimatorSync>();
    });
    return walker;
}

/// The engine's own animator, kept in step without any glue.
Template Runner() {
    static Template runner("Runner", [](SceneObject& root) {
        root.AddComponent<NetworkedObject>();
        auto controller = AnimatorController::Make();
        controller->Bool("Run").Int("HitIndex").Float("Blend").Trigger("GetHit");
        controller->Layer("Base").AddState("Idle");
        root.AddComponent<Animator>().SetController(controller);
        root.AddComponent<AnimatorSync>();
        root.AddComponent<TransformSync>();
    });
    return runner;
}

std::vector<SceneDefinition> Scenes() {
    auto scenes = NetScenes();
    scenes[0].build = [](Scene& scene) {
        scene.AddObject("NetworkManager").AddComponent<NetworkController>().networkTemplates = {Mover(), Walker(),
                                                                                                Runner()};
    };
    return scenes;
}

SceneObject* MoverOf(TestApp& t, ClientId owner) {
    return NetRig::Net(t, [&](NetworkController& n) {
        NetworkedObject* o = n.PlayerObjectOf(owner);
        return o ? &o->Object() : nullptr;
    });
}

}  // namespace

TEST(Sync, PosesFollowTheOwnerSmoothlyAndAnimatorParametersAndTriggersReachEveryCopy) {
    NetRig rig;
    rig.network.SetConditions({0.05, 0.01, 0.1});
    TestApp& host = rig.Add(Scenes());
    TestApp& owner = rig.Add(Scenes());
    TestApp& other = rig.Add(Scenes());
    TestApp& late = rig.Add(Scenes());
    ASSERT_TRUE(NetRig::Net(host, [](NetworkController& n) { return n.StartHost(); }));
    for (TestApp* c : {&owner, &other}) ASSERT_TRUE(rig.Join(*c));
    rig.RunFor(1);
    const ClientId id = NetRig::Net(owner, [](NetworkController& n) { return n.LocalClientId(); });
    host.In([&] { Instantiate(Mover()).GetComponent<NetworkedObject>()->SpawnAsPlayerObject(id, false); });
    rig.RunFor(0.5);
    SceneObject* mine = MoverOf(owner, id);
    SceneObject* seen = MoverOf(other, id);
    ASSERT_TRUE(mine && seen);

    // The owner walks along x at 3 units a second; the others follow a little behind, through the host,
    // never jumping ahead and never back.
    float previous = 0;
    for (int frame = 0; frame < 180; ++frame) {
        owner.In([&] { mine->SetPosition(Vector3(3.0f * static_cast<float>(frame) / 60, 0, 0)); });
        rig.Frames(1);
        const float x = seen->Position().x;
        EXPECT_GE(x, previous - 1e-4f);
        previous = x;
        if (frame > 60) {
            EXPECT_NEAR(x, mine->Position().x - 0.65f, 0.35f);  // two hops, then the playback delay
        }
    }
    owner.In([&] { mine->SetRotation(Math::Euler(0, 90, 0)); });
    rig.RunFor(1);
    EXPECT_NEAR(seen->Position().x, mine->Position().x, TransformSync::PositionStep);
    EXPECT_NEAR(MoverOf(host, id)->Position().x, mine->Position().x, TransformSync::PositionStep);
    EXPECT_LT(Math::Angle(seen->Rotation(), mine->Rotation()), 0.1f);

    // Across the wrap of the poses' millisecond stamp, a minute and five seconds on, they keep flowing; a pose
    // that stands still is sent again now and then, so a lost change still arrives.
    for (int step = 1; step <= 35; ++step) {
        owner.In([&] { mine->SetPosition({static_cast<float>(step), 0, 0}); });
        rig.RunFor(2);
        ASSERT_NEAR(seen->Position().x, static_cast<float>(step), TransformSync::PositionStep) << step;
    }

    // The owner's animator drives every copy.
    owner.In([&] {
        auto* animator = mine->GetComponent<FakeAnimator>();
        animator->SetBool("Run", true);
        animator->SetInteger("HitIndex", 3);
        animator->SetFloat("Blend", 0.75f);
        mine->GetComponent<AnimatorSync>()->SetTrigger("GetHit");
    });
    rig.RunFor(1);
    for (SceneObject* copy : {MoverOf(host, id), seen}) {
        auto* animator = copy->GetComponent<FakeAnimator>();
        EXPECT_EQ(animator->values["Run"], 1);
        EXPECT_EQ(animator->values["HitIndex"], 3);
        EXPECT_EQ(animator->values["Blend"], 0.75f);
        EXPECT_EQ(animator->fired["GetHit"], 1);
    }
    EXPECT_EQ(mine->GetComponent<FakeAnimator>()->fired["GetHit"], 1);

    // A peer that joins now starts from the parameters as they stand, though none of them changes again.
    ASSERT_TRUE(rig.Join(late));
    rig.RunFor(1);
    ASSERT_NE(MoverOf(late, id), nullptr);
    auto* lateAnimator = MoverOf(late, id)->GetComponent<FakeAnimator>();
    EXPECT_EQ(lateAnimator->values["Run"], 1);
    EXPECT_EQ(lateAnimator->values["HitIndex"], 3);
    EXPECT_EQ(lateAnimator->values["Blend"], 0.75f);
    EXPECT_EQ(lateAnimator->fired["GetHit"], 0);  // a trigger is a moment, not a state

    // A host-driven animator: the host's changes reach the clients; a client's own changes stay its own.
    host.In([&] {
        SceneObject& walker = Instantiate(Walker());
        walker.SetName("Walker");
        walker.GetComponent<NetworkedObject>()->Spawn();
    });
    rig.RunFor(0.5);
    auto walkerOn = [](TestApp& t) {
        FakeAnimator* found = nullptr;
        t.In([&] {
            for (FakeAnimator* a : t->FindObjectsOfType<FakeAnimator>())
                if (a->Object().TemplateName() == "Walker" || a->Object().Name() == "Walker") found = a;
        });
        return found;
    };
    host.In([&] {
        walkerOn(host)->SetBool("Run", true);
        walkerOn(host)->Object().GetComponent<AnimatorSync>()->SetTrigger("GetHit");
    });
    owner.In([&] { walkerOn(owner)->SetFloat("Blend", 0.5f); });
    rig.RunFor(1);
    for (TestApp* t : {&owner, &other}) {
        EXPECT_EQ(walkerOn(*t)->values["Run"], 1);
        EXPECT_EQ(walkerOn(*t)->fired["GetHit"], 1);
    }
    EXPECT_EQ(walkerOn(host)->values["Blend"], 0);
    EXPECT_EQ(walkerOn(other)->values["Blend"], 0);

    host.In([&] {
        SceneObject& runner = Instantiate(Runner());
        runner.GetComponent<NetworkedObject>()->Spawn();
        auto* animator = runner.GetComponent<Animator>();
        animator->SetBool("Run", true);
        animator->SetInt("HitIndex", 4);
        animator->SetFloat("Blend", 0.25f);
    });
    rig.RunFor(1);
    other.In([&] {
        Animator* animator = nullptr;
        for (Animator* a : other->FindObjectsOfType<Animator>())
            if (a->Object().TemplateName() == "Runner") animator = a;
        ASSERT_NE(animator, nullptr);
        EXPECT_TRUE(animator->GetBool("Run"));
        EXPECT_EQ(animator->GetInt("HitIndex"), 4);
        EXPECT_EQ(animator->GetFloat("Blend"), 0.25f);
        EXPECT_FALSE(animator->applyRootMotion);  // the host's copy moves it
    });
}

// A copy that sends poses although it is not their authority (here the owner's, for an object that the host
// drives): the host takes none of them, says so in its log, and passes none on.
TEST(Sync, PosesFromACopyThatIsNotTheAuthorityGoNoFurther) {
    NetRig rig;
    TestApp& host = rig.Add(Scenes());
    TestApp& owner = rig.Add(Scenes());
    TestApp& other = rig.Add(Scenes());
    ASSERT_TRUE(NetRig::Net(host, [](NetworkController& n) { return n.StartHost(); }));
    for (TestApp* c : {&owner, &other}) ASSERT_TRUE(rig.Join(*c));
    rig.RunFor(1);
    const ClientId id = NetRig::Net(owner, [](NetworkController& n) { return n.LocalClientId(); });
    host.In([&] { Instantiate(Mover()).GetComponent<NetworkedObject>()->SpawnAsPlayerObject(id, false); });
    rig.RunFor(0.5);
    for (TestApp* t : {&host, &other}) MoverOf(*t, id)->GetComponent<TransformSync>()->ownerAuthority = false;
    owner.In([&] { MoverOf(owner, id)->SetPosition(Vector3(5, 0, 0)); });
    rig.RunFor(1);
    EXPECT_EQ(MoverOf(host, id)->Position().x, 0);
    EXPECT_EQ(MoverOf(other, id)->Position().x, 0);
    bool dropped = false;
    for (TestApp* t : {&host, &owner}) {
        for (const auto& line : t->log().Lines()) {
            if (line.level == LogLevel::Info) continue;
            dropped |= line.text.find("unwanted state update of Mover") != std::string::npos;
            EXPECT_TRUE(line.text.find("Dropped a message") != std::string::npos ||
                        line.text.find("more dropped messages") != std::string::npos)
                << line.text;
        }
        t->log().Clear();
    }
    EXPECT_TRUE(dropped);
}
