/*
 * Plays small hand-built clips on a short bone tree and compares the poses, events and states that
 * come out with values worked out by hand. The fixture makes a fresh scene for each test; a test
 * then builds a controller out of layers, states and transitions, hands it to the animator and
 * steps time through the TestApp. Bones are found by paths relative to the animator's object, with
 * the empty path for the object itself. What a frame changed is read after it has run, so
 * parameters and weights are set before the step that has to see them. Angles are in degrees and
 * compared with a tolerance.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include "engine/animation/Rig.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "support/TestApp.h"

namespace {

/// An object with two bones, "Arm" and "Arm/Hand", and a "Leg", played by an animator.
struct AnimatorTest : ::testing::Test {
    TestApp t;
    // Plain pointers into the scene of the app above, null until SetUp has run; no test deletes
    // them.
    SceneObject* body = nullptr;
    SceneObject* arm = nullptr;
    SceneObject* hand = nullptr;
    SceneObject* leg = nullptr;
    Animator* animator = nullptr;

    // The animator starts with no controller, so each test that plays something sets its own. The
    // frame at the end uses up the one without length, so that the time a test later asks for
    // counts in full.
    void SetUp() override {
        body = &t->CreateObject("Body");
        arm = &body->AddChild("Arm");
        hand = &arm->AddChild("Hand");
        leg = &body->AddChild("Leg");
        animator = &body->AddComponent<Animator>();
        t.Frame();  // the first frame has no length
    }
    // Only the turn about x, read back from the quaternion in the range 0 to 360. The clips keep
    // the arm between 0 and 90, where the reading is plain.
    float ArmAngle() const { return Math::EulerAngles(arm->LocalRotation()).x; }
    // A looping turn about x from 0 to the given angle over the clip's length. With an angle of 0
    // the bone stays still, which suits tests that look only at states and their timing.
    static std::shared_ptr<AnimationClip> Swing(const char* name, const char* path, float to, float length = 1) {
        return AnimationClip::Make(name, length).Looping().Turn(path, {{0, {0, 0, 0}}, {length, {to, 0, 0}}}).Done();
    }
};

TEST_F(AnimatorTest, EventsFireOncePerPassAtAnyFrameRate) {
    for (double fps : {10.0, 30.0, 144.0}) {
        // At 10 frames a second the steps end at 0.2 and 0.3, so no frame lands on 0.25: an event
        // has to fire because the step passed over it. Three seconds of a one-second loop give
        // three passes, hence six names.
        auto clip = AnimationClip::Make("Step", 1).Looping().Event(0.25f, "Left").Event(0.75f, "Right").Done();
        auto c = AnimatorController::Make();
        c->Layer("Base").AddState("Walk", clip);
        animator->SetController(c);
        std::vector<std::string> heard;
        animator->OnEvent.Add(animator, [&](const AnimationEvent& e) { heard.push_back(e.name); });
        t.RunFor(3, 1 / fps);
        EXPECT_EQ(heard, (std::vector<std::string>{"Left", "Right", "Left", "Right", "Left", "Right"})) << fps;
        // The handler holds a reference to this pass's list, which ends with the loop body. Left
        // in place, it would write to a dead list in the next pass.
        animator->OnEvent.Clear();
    }
}

TEST_F(AnimatorTest, AHandlerMayReplaceTheControllerOrStopTheAnimatorAtAnEvent) {
    auto make = [](const char* event) {
        auto c = AnimatorController::Make();
        c->Layer("Base").AddState("Only", AnimationClip::Make("Clip", 1).Looping().Event(0.5f, event).Done());
        return c;
    };
    std::vector<std::string> heard;
    animator->OnEvent.Add(animator, [&](const AnimationEvent& e) {
        heard.push_back(e.name);
        // This replaces the controller from inside the event raised by the clip it is playing, so
        // the animator has to cope with its states changing during the call.
        if (e.name == "Swap") animator->SetController(make("Stop"));
        if (e.name == "Stop") animator->SetEnabled(false);
    });
    animator->SetController(make("Swap"));
    t.RunFor(3, 0.1);
    // "Swap" comes half a second in, the new controller starts from zero and "Stop" follows about
    // half a second later. Both clips loop, so a third name would mean that the old controller
    // played on or that the disabled animator still ran.
    EXPECT_EQ(heard, (std::vector<std::string>{"Swap", "Stop"}));
}

TEST_F(AnimatorTest, ClipsPoseBonesByPathAndSetValuesThroughSetters) {
    float alpha = -1;
    // Three kinds of curve in one clip of two seconds: a turn, a move and a bare number passed to
    // a setter. One second in, each is halfway: 45 degrees, 1 unit and 0.5.
    auto clip = AnimationClip::Make("Raise", 2)
                    .Turn("Arm", {{0, {0, 0, 0}}, {2, {90, 0, 0}}})
                    .Move("Arm/Hand", {{0, {0, 0, 0}}, {2, {0, 2, 0}}})
                    .Value("", "alpha", {{0, 0}, {2, 1}}, [&](SceneObject&, float v) { alpha = v; })
                    .Done();
    auto c = AnimatorController::Make();
    c->Layer("Base").AddState("Raise", clip);
    animator->SetController(c);
    t.RunFor(1, 0.1);
    EXPECT_NEAR(ArmAngle(), 45, 0.5f);
    EXPECT_NEAR(hand->LocalPosition().y, 1, 1e-3f);
    EXPECT_NEAR(alpha, 0.5f, 1e-3f);
    const AnimationStateInfo info = animator->CurrentState(0);
    EXPECT_TRUE(info.IsName("Raise"));
    EXPECT_FLOAT_EQ(info.length, 2);
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4f);
    t.RunFor(2, 0.1);  // a clip that does not loop holds its end
    EXPECT_NEAR(ArmAngle(), 90, 0.5f);
    // The pose stops at the end but the count of passes goes on: three seconds of a two-second
    // clip read 1.5.
    EXPECT_NEAR(animator->CurrentState(0).normalizedTime, 1.5f, 1e-3f);

    // A pose written by hand is a clip of one frame.
    Pose pose{{{"Leg", {0, -1, 0}, {0, 0, 20}}}};
    auto still = AnimatorController::Make();
    still->Layer("Base").AddState("Stand", AnimationClip::FromPose("Stand", pose));
    animator->SetController(still);
    // The replaced controller needs a single frame to show its pose, since no fade leads into the
    // first state.
    t.Frame();
    EXPECT_NEAR(leg->LocalPosition().y, -1, 1e-5f);
    EXPECT_NEAR(Math::EulerAngles(leg->LocalRotation()).z, 20, 0.01f);
}

TEST_F(AnimatorTest, ParametersDriveTimedCrossFades) {
    auto c = AnimatorController::Make();
    // Only Speed is given a starting value here. It is 1 because it multiplies the state's own
    // speed below.
    c->Bool("Walk").Int("Hit").Float("Speed", 1).Trigger("Jump");
    auto& base = c->Layer("Base");
    base.AddState("Idle", Swing("Idle", "Arm", 0));
    base.AddState("Walking", Swing("Walk", "Arm", 0)).Speed(2).SpeedParameter("Speed");
    base.AddState("Hurt", Swing("Hurt", "Arm", 0));
    base.AddState("Jumping", Swing("Jump", "Arm", 0));
    base.AddTransition("Idle", "Walking", 0.5f).When("Walk");
    base.AddTransition("Walking", "Idle", 0.2f).WhenNot("Walk");
    // A length of 0 switches within the frame, so no transition is left to be seen after it.
    base.AddTransition("Walking", "Hurt", 0).WhenEquals("Hit", 3);
    base.AddTransitionFromAny("Jumping", 0.3f).When("Jump");
    base.AddTransition("Jumping", "Idle", 0).AfterExitTime(1);
    animator->SetController(c);

    t.Frame(0.1);
    EXPECT_TRUE(animator->CurrentState(0).IsName("Idle"));
    animator->SetBool("Walk", true);
    t.Frame(0.1);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->NextState(0).IsName("Walking"));
    // The fade lasts 0.5. The frame that started it counted 0.1 and these add 0.3, so at 0.4 it
    // still runs and the next frame ends it.
    t.RunFor(0.3, 0.1);
    EXPECT_TRUE(animator->IsInTransition(0));
    t.Frame(0.1);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->CurrentState(0).IsName("Walking"));
    // Speed 2 with the multiplier at 1.5: three passes a second.
    const float before = animator->CurrentState(0).normalizedTime;
    animator->SetFloat("Speed", 1.5f);
    t.Frame(0.1);
    // The state's 2 times the parameter's 1.5 is 3 passes a second, so a frame of 0.1 adds 0.3 of
    // a pass.
    EXPECT_NEAR(animator->CurrentState(0).normalizedTime - before, 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(animator->CurrentState(0).speed, 3);

    // The condition asks for exactly 3, so 2 has to leave the state alone.
    animator->SetInt("Hit", 2);
    t.Frame(0.1);
    EXPECT_TRUE(animator->CurrentState(0).IsName("Walking"));
    animator->SetInt("Hit", 3);
    t.Frame(0.1);
    EXPECT_TRUE(animator->CurrentState(0).IsName("Hurt"));

    // A trigger is spent by the transition it starts; the exit time then leads on.
    animator->SetTrigger("Jump");
    t.Frame(0.1);
    EXPECT_TRUE(animator->NextState(0).IsName("Jumping"));
    // With the frame that started it, this makes up the whole fade of 0.3.
    t.RunFor(0.2, 0.1);
    EXPECT_TRUE(animator->CurrentState(0).IsName("Jumping"));
    EXPECT_FALSE(animator->GetBool("Jump"));
    // Jumping has already played 0.3 and reaches its exit time after 0.7 more. Walk is still true,
    // so Idle starts to fade to Walking at once; that takes 0.5 and only about 0.3 is left, so
    // Idle is still the current state.
    t.RunFor(1, 0.1);
    EXPECT_TRUE(animator->CurrentState(0).IsName("Idle"));

    // From a loop with an exit time below 1, a condition that comes true mid-pass waits for that point.
    auto late = AnimatorController::Make();
    late->Bool("Go");
    auto& layer = late->Layer("Base");
    layer.AddState("Loop", Swing("Loop", "Arm", 0));
    layer.AddState("Done", Swing("Done", "Arm", 0));
    // Both have to hold: the condition and the point in the pass.
    layer.AddTransition("Loop", "Done", 0).When("Go").AfterExitTime(0.75f);
    animator->SetController(late);
    t.RunFor(1.3, 0.1);  // into the second pass
    animator->SetBool("Go", true);
    // Go comes at 1.3 passes, after the first pass went by 0.75 without it. At 1.6 the loop still
    // plays, and the next steps cross 1.75 and leave it. Comparing the total count with 0.75 would
    // have left at once.
    t.RunFor(0.3, 0.1);
    EXPECT_TRUE(animator->CurrentState(0).IsName("Loop"));
    t.RunFor(0.3, 0.1);
    EXPECT_TRUE(animator->CurrentState(0).IsName("Done"));
}

TEST_F(AnimatorTest, BlendsAndAMaskedSecondLayerMix) {
    auto c = AnimatorController::Make();
    c->Float("Blend");
    auto& base = c->Layer("Base");
    // One state made of two poses placed at 0 and 1 on the Blend parameter. At 0.5 the arm lies
    // between 0 and 40, at 20, and the leg between 10 and 50, at 30.
    base.AddState("Move")
        .Blend("Blend", 0, AnimationClip::FromPose("Slow", {{{"Arm", {}, {0, 0, 0}}, {"Leg", {}, {10, 0, 0}}}}))
        .Blend("Blend", 1, AnimationClip::FromPose("Fast", {{{"Arm", {}, {40, 0, 0}}, {"Leg", {}, {50, 0, 0}}}}));
    // The pose of this layer names the leg as well, at 0. Without the mask, half weight would pull
    // the leg from 30 to 15.
    auto& aim = c->Layer("Aim").Mask({"Arm"});
    aim.AddState("Point", AnimationClip::FromPose("Point", {{{"Arm", {}, {80, 0, 0}}, {"Leg", {}, {0, 0, 0}}}}));
    animator->SetController(c);

    animator->SetFloat("Blend", 0.5f);
    t.Frame();
    EXPECT_NEAR(ArmAngle(), 20, 0.1f);
    EXPECT_NEAR(Math::EulerAngles(leg->LocalRotation()).x, 30, 0.1f);
    // A layer above the first has no say until it is given weight, which is why the arm still
    // showed the base pose.
    EXPECT_FLOAT_EQ(animator->LayerWeight(1), 0);
    animator->SetLayerWeight(1, 0.5f);
    t.Frame();
    // Half the way from the base's 20 to the layer's 80.
    EXPECT_NEAR(ArmAngle(), 50, 0.1f);
    EXPECT_NEAR(Math::EulerAngles(leg->LocalRotation()).x, 30, 0.1f);  // outside the mask
}

TEST_F(AnimatorTest, ALayerFadingInFromAnEmptyStateMixesByTheFade) {
    auto c = AnimatorController::Make();
    c->Trigger("Flinch");
    c->Layer("Base").AddState("Hold", AnimationClip::FromPose("Hold", {{{"Arm", {}, {20, 0, 0}}}}));
    auto& hit = c->Layer("Hit").Weight(1);
    // A state without a clip sets no bones, so the base pose shows through although the layer has
    // full weight.
    hit.AddState("None");
    hit.AddState("Flinch", AnimationClip::FromPose("Flinch", {{{"Arm", {}, {60, 0, 0}}}}));
    hit.AddTransition("None", "Flinch", 0.4f).When("Flinch");
    animator->SetController(c);
    t.Frame();
    EXPECT_NEAR(ArmAngle(), 20, 0.1f);

    animator->SetTrigger("Flinch");
    t.Frame(0.1f);  // a quarter into the fade
    // The fade starts from what lies below, not from a zero pose: 20 plus a quarter of the 40
    // between the poses is 30. After three frames it is 50, and after 0.4 the full 60.
    EXPECT_NEAR(ArmAngle(), 30, 0.5f);
    t.Frames(2, 0.1f);
    EXPECT_NEAR(ArmAngle(), 50, 0.5f);
    t.Frames(2, 0.1f);
    EXPECT_NEAR(ArmAngle(), 60, 0.1f);
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectAlongItsFacingAtAnyFrameRate) {
    // The curve on the empty path goes from 0 to 1.5 and starts over at each loop. As root motion
    // its steps have to add up across that seam; taken as a position it would throw the object
    // back.
    auto walk = AnimationClip::Make("Walk", 1)
                    .Looping()
                    .RootMotion()
                    .Move("", {{0, {0, 0, 0}}, {1, {0, 0, 1.5f}}})
                    .Turn("Leg", {{0, {0, 0, 0}}, {0.5f, {30, 0, 0}}, {1, {0, 0, 0}}})
                    .Done();
    auto c = AnimatorController::Make();
    c->Layer("Base").AddState("Walking", walk);
    for (double fps : {10.0, 30.0, 144.0}) {
        // Turned 90 degrees about y, the object faces along x, so two seconds at 1.5 carry it to x
        // = 3 and leave z at 0. The reset gives each frame rate the same start.
        body->SetPositionAndRotation({0, 0, 0}, Math::Euler(0, 90, 0));
        animator->SetController(c);
        t.RunFor(2, 1 / fps);
        EXPECT_NEAR(body->Position().x, 3, 0.02f) << fps;
        EXPECT_NEAR(body->Position().z, 0, 1e-3f) << fps;
    }
    animator->applyRootMotion = false;
    const Vector3 at = body->Position();
    t.RunFor(1);
    // Compared exactly: with root motion off the object may not drift at all, though the clip
    // still plays.
    EXPECT_EQ(body->Position(), at);
}

// Animators set their bones side by side, a few to each of the workers; one under another's bones waits for it.
TEST_F(AnimatorTest, ManyAnimatorsPoseTheirOwnTreesAndOneUnderAnothersBonesToo) {
    // One second long and not looping, so after the two seconds below each tree rests in the end
    // pose.
    auto raise = AnimationClip::Make("Raise", 1)
                     .Turn("Arm", {{0, {0, 0, 0}}, {1, {90, 0, 0}}})
                     .Move("Arm/Hand", {{0, {0, 0, 0}}, {1, {0, 2, 0}}})
                     .Done();
    auto c = AnimatorController::Make();
    c->Layer("Base").AddState("Raise", raise);
    std::vector<SceneObject*> hands;
    for (int i = 0; i < 40; ++i) {
        SceneObject& b = t->CreateObject("Body");
        // Ten units apart, so that a small sphere around one hand can meet no other hand's
        // collider.
        b.SetPosition({static_cast<float>(10 * i), 0, 0});
        SceneObject& h = b.AddChild("Arm").AddChild("Hand");
        h.AddComponent<SphereCollider>().SetRadius(0.1f);  // each move of it is heard by the physics
        hands.push_back(&h);
        b.AddComponent<Animator>().SetController(c);
    }
    // A held tool, moved by its own animator, on the first hand.
    SceneObject& tool = hands.front()->AddChild("Tool");
    SceneObject& blade = tool.AddChild("Blade");
    auto spin = AnimationClip::Make("Spin", 1).Turn("Blade", {{0, {0, 0, 0}}, {1, {0, 0, 60}}}).Done();
    auto toolController = AnimatorController::Make();
    toolController->Layer("Base").AddState("Spin", spin);
    // The tool's animator sits below bones that another animator moves, so its result depends on
    // the order in which the two are handled.
    tool.AddComponent<Animator>().SetController(toolController);

    t.RunFor(2, 0.1);
    for (int i = 0; i < 40; ++i) {
        SceneObject& h = *hands[static_cast<std::size_t>(i)];
        EXPECT_NEAR(h.LocalPosition().y, 2, 1e-4f) << i;
        EXPECT_NEAR(Math::EulerAngles(h.Parent()->LocalRotation()).x, 90, 0.5f) << i;
        // The arm turned up and the hand went two along it: the collider is found where the hand is.
        const std::vector<Collider*> found = Physics::OverlapSphere(h.Position(), 0.05f);
        // Stops the test here unless there is exactly one, since the next line reads the first
        // element.
        ASSERT_EQ(found.size(), 1u) << i;
        EXPECT_EQ(&found.front()->Object(), &h) << i;
    }
    EXPECT_NEAR(Math::EulerAngles(blade.LocalRotation()).z, 60, 0.5f);
    // Tool and blade have no offset of their own, so the blade stands where the hand does only if
    // the hand's move reached the whole chain.
    EXPECT_NEAR(Math::Distance(blade.Position(), hands.front()->Position()), 0, 1e-4f);
}

TEST_F(AnimatorTest, AimConstraintsTurnTowardTheirWeightedSources) {
    SceneObject& rigObject = body->AddChild("Rig");
    auto& rig = rigObject.AddComponent<Rig>();
    auto& aim = rigObject.AddComponent<AimConstraint>();
    aim.constrained = arm;
    SceneObject& a = t->CreateObject("A");
    a.SetPosition({10, 0, 0});
    SceneObject& b = t->CreateObject("B");
    b.SetPosition({0, 0, 10});
    // With a weight of 0 the second source has no pull, and the arm looks straight along x.
    aim.sources = {{&a, 1}, {&b, 0}};
    t.Frame();
    EXPECT_NEAR(arm->Forward().x, 1, 1e-4f);
    aim.sources[1].weight = 1;  // the mean of both: 45 degrees between them
    t.Frame();
    EXPECT_NEAR(Math::SignedAngle(Math::Forward, arm->Forward(), Math::Up), 45, 0.1f);
    rig.SetWeight(0.5f);
    t.Frame();
    // The rig's weight scales the turn away from the arm's own pose: half of 45 degrees.
    EXPECT_NEAR(Math::SignedAngle(Math::Forward, arm->Forward(), Math::Up), 22.5f, 0.1f);
    rig.SetWeight(0);
    t.Frame();
    // Back to facing along z. This holds only if each frame starts from the arm's own pose;
    // building on the last result would keep the 22.5 degrees.
    EXPECT_NEAR(arm->Forward().z, 1, 1e-4f);
}

}  // namespace
