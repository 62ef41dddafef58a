/*
 * Tests the playable character and three kinds of enemy in two settings. In a single app,
 * templates are instantiated, or a bare body is built from the same look and style, and frames are
 * stepped to read poses, events and physics. On a host and client pair, characters are spawned on
 * the host alone and then looked up on each peer by network id, after enough run time for the
 * change to arrive. Game layers must be defined before a template is used, because layer numbers
 * and masks are compared throughout. Numeric limits on distances, angles and times turn visible
 * behaviour, such as a planted foot or a level gun, into checks.
 */
#include "content/characters/CharacterTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "characters/health/HealthSystem.h"
#include "characters/health/PlayerTracker.h"
#include "characters/health/RevivalSystem.h"
#include "characters/hub/CharacterAbilityPoints.h"
#include "characters/hub/CharacterAnimator.h"
#include "characters/hub/CharacterBasic.h"
#include "characters/hub/OwnerNetworkAnimator.h"
#include "characters/hub/RandomIdleController.h"
#include "characters/presentation/CharacterVFX.h"
#include "characters/presentation/NetworkFollowCamera.h"
#include "characters/weapons/ProjectileSpawner.h"
#include "characters/weapons/Projectiles.h"
#include "characters/weapons/WeaponSelector.h"
#include "content/characters/GameLayers.h"
#include "core/flow/GameManager.h"
#include "core/input/CameraService.h"
#include "core/input/InputManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Rig.h"
#include "engine/audio/Audio.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/navigation/Navigation.h"
#include "engine/net/NetworkController.h"
#include "engine/net/NetworkedObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Renderers.h"
#include "progression/save/CloudSaveManager.h"
#include "progression/skins/SkinDatabase.h"
#include "support/NetworkRig.h"
#include "support/TestApp.h"

namespace {

using namespace Content::Characters;
using Character::WeaponType;

// Ties a template's factory to the kind and character type expected of it. Holding a function
// pointer rather than a template means nothing is built during static initialisation; the factory
// first runs inside a test, after SetUp has defined the layers.
struct Case {
    const char* name;
    const Template& (*make)();
    Kind kind;
    Character::CharacterType type;
};
// The exploder shares the Walker character type, so the type alone can't tell the two apart.
// Checks that concern only the exploder therefore branch on kind.
const Case Cases[] = {
    {"Player", PlayerCharacter, Kind::Player, Character::CharacterType::Player},
    {"Walker", Walker, Kind::Walker, Character::CharacterType::Walker},
    {"Runner", Runner, Kind::Runner, Character::CharacterType::Runner},
    {"Exploder", Exploder, Kind::Exploder, Character::CharacterType::Walker},
};

// The index goes straight to the vector without a range check, so it must be a layer the
// controller has. The reference points into the controller and lives no longer than it does.
const AnimatorController::LayerDefinition& Layer(const AnimatorController& c, int index) {
    return c.Layers()[static_cast<std::size_t>(index)];
}

/// The state a flag leads to from anywhere in layer 0.
const AnimatorController::State* StateOfFlag(const AnimatorController& c, const std::string& flag) {
    // Conditions hold hashed parameter names, so the flag is hashed for the comparison. The first
    // transition with a condition requiring the flag to be true wins, and its other conditions
    // aren't weighed. A flag that no transition tests gives null, which callers have to check
    // before reading the state.
    const auto& base = Layer(c, 0);
    for (const auto& t : base.transitions)
        for (const auto& condition : t.conditions)
            if (condition.parameter == StringToHash(flag) &&
                condition.test == AnimatorController::Condition::Test::True)
                return &base.states[static_cast<std::size_t>(t.to)];
    return nullptr;
}

// Each test gets a new app. The layers come first because templates and bodies refer to them, and
// the input service is in place before a test instantiates a character.
struct CharacterTemplatesTest : ::testing::Test {
    TestApp t;
    void SetUp() override {
        Content::GameLayers::Define();
        t->CreateObject("InputManager").AddComponent<Services::InputManager>();
    }
};

}  // namespace

TEST_F(CharacterTemplatesTest, EachCharacterCarriesItsCompanionsAndMeetsTheAnimatorContract) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = Instantiate(c.make());
        auto* hub = o.GetComponent<Character::CharacterBasic>();
        // ASSERT leaves the whole test, so the characters after this one go unchecked, while
        // EXPECT carries on. It is used where the next lines would dereference a null pointer.
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->characterType, c.type);
        EXPECT_NE(o.GetComponent<NetworkedObject>(), nullptr);
        EXPECT_NE(o.GetComponent<AudioSource>(), nullptr);
        EXPECT_NE(o.GetComponent<OwnerNetworkAnimator>(), nullptr);
        EXPECT_NE(o.GetComponent<General::RandomIdleController>(), nullptr);
        EXPECT_NE(o.GetComponent<Character::CharacterVFX>(), nullptr);
        // These compare addresses, not types: the hub must refer to the component on its own
        // object, so a reference left pointing at another character's component fails.
        EXPECT_EQ(hub->healthSystem.Get(), o.GetComponent<Character::HealthSystem>());
        EXPECT_EQ(hub->characterAbilityPoints.Get(), o.GetComponent<Character::CharacterAbilityPoints>());
        EXPECT_EQ(hub->weaponSelector.Get(), o.GetComponent<Character::WeaponSelector>());
        EXPECT_EQ(hub->projectileSpawner.Get(), o.GetComponent<Pooling::Spawners::ProjectileSpawner>());
        EXPECT_EQ(hub->characterAnimator.Get(), o.GetComponent<Character::CharacterAnimator>());
        ASSERT_TRUE(hub->aimTarget && hub->aimTargetHolder);
        EXPECT_EQ(o.GetComponent<Character::NetworkFollowCamera>() != nullptr, c.kind == Kind::Player);
        // An enemy may have a revival system or not, but if it has one, the mask must be exactly
        // the dead player bit. Only the player is required to have it.
        if (auto* revival = o.GetComponent<Character::RevivalSystem>())
            EXPECT_EQ(revival->deadPlayerLayer, Layers::Bit(Content::GameLayers::DeadPlayer));
        else
            EXPECT_NE(c.kind, Kind::Player) << "a player revives its fallen team-mates";
        EXPECT_EQ(hub->isExplosiveCharacter, c.kind == Kind::Exploder);
        EXPECT_EQ(hub->explosionEffect.Get() != nullptr, c.kind == Kind::Exploder);

        auto* animator = o.GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        const AnimatorController& controller = *animator->Controller();
        using Type = AnimatorController::ParameterType;
        // Name and type are stored as a pair, so a parameter with the right name but the wrong
        // type counts as missing. A "Walk" declared as Trigger, for example, would not match
        // {"Walk", Bool}.
        std::set<std::pair<std::string, Type>> parameters;
        for (const auto& p : controller.Parameters()) parameters.insert({p.name, p.type});
        for (const char* flag :
             {"Idle", "Walk", "Run", "Dash", "SpinningJump", "BackSlide", "Dead", "Revive", "Falling", "Attack"}) {
            SCOPED_TRACE(flag);
            EXPECT_TRUE(parameters.count({flag, Type::Bool}));
            const auto* state = StateOfFlag(controller, flag);
            // Idle is checked on the first state of the layer instead of the target of a
            // transition, so it needs no transition of its own to pass.
            if (std::string(flag) == "Idle") state = &Layer(controller, 0).states[0];
            ASSERT_NE(state, nullptr);
            ASSERT_FALSE(state->motions.empty());
            EXPECT_GT(state->motions[0].second->Length(), 0);
        }
        for (auto [name, type] : {std::pair{"Blend", Type::Float},
                                  {"Multiplier", Type::Float},
                                  {"GetHit", Type::Trigger},
                                  {"HitIndex", Type::Int},
                                  {"RandomIdle", Type::Int}})
            EXPECT_TRUE(parameters.count({name, type})) << name;
        for (const char* state : {"Idle", "Warrior Idle", "Walking", "Running"})
            EXPECT_GE(Layer(controller, 0).IndexOf(state), 0) << state;
        EXPECT_EQ(StateOfFlag(controller, "Walk")->name, "Walking");
        EXPECT_EQ(StateOfFlag(controller, "Run")->name, "Running");
        EXPECT_EQ(Layer(controller, AimLayer).name, "Aim");
        // The aim layer has to start without weight, or a new character would hold its gun arm out
        // before anything asked it to aim.
        EXPECT_EQ(animator->LayerWeight(AimLayer), 0);
        // The blow of every attack raises the hub's attack event; hit reactions 0 to 4 and four idle variants.
        const auto& attack = StateOfFlag(controller, "Attack")->motions[0].second->Events();
        ASSERT_EQ(attack.size(), 1u);
        EXPECT_EQ(attack[0].name, "Attack");
        for (int i = 0; i < 5; ++i) EXPECT_GE(Layer(controller, HitLayer).IndexOf("Hit " + std::to_string(i)), 0);
        for (int i = 1; i <= 4; ++i) EXPECT_GE(Layer(controller, 0).IndexOf("Idle Variant " + std::to_string(i)), 0);
    }
}

TEST_F(CharacterTemplatesTest, RagdollPartsWaitSwitchedOffAndTheSkinFollowsEveryBone) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = Instantiate(c.make());
        const auto bodies = o.GetComponentsInChildren<RigidBody>(true);
        EXPECT_GE(bodies.size(), 10u);
        bool head = false;
        for (RigidBody* body : bodies) {
            // No rigid body may sit on the root: all of them belong to limbs, so switching the
            // ragdoll on never hands the character's own root to the physics.
            EXPECT_NE(&body->Object(), &o);
            EXPECT_TRUE(body->IsKinematic());
            EXPECT_FALSE(body->IsSimulated());
            EXPECT_EQ(body->Object().Layer(), Content::GameLayers::Ragdoll);
            head = head || body->Object().Name() == "Head";
        }
        EXPECT_TRUE(head);
        // The equality works both ways: a collider on the root must be on, and a collider on any
        // limb must be off. A limb collider left on would add hit shapes to a living character.
        for (Collider* collider : o.GetComponentsInChildren<Collider>(true))
            EXPECT_EQ(collider->Enabled(), &collider->Object() == &o) << collider->Object().Name();

        auto* skin = o.GetComponentInChildren<SkinnedMeshRenderer>();
        ASSERT_NE(skin, nullptr);
        const Mesh& mesh = *skin->mesh;
        // Bones and bind poses are matched by index, so a missing entry would pair the bones after
        // it with the wrong rest pose.
        ASSERT_EQ(skin->bones.size(), mesh.bindPoses.size());
        // Weights run parallel to positions. The sizes are asserted before the loop because it
        // uses one vertex index for both arrays.
        ASSERT_EQ(mesh.boneWeights.size(), mesh.positions.size());
        std::set<int> used;
        for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
            const Vector4 w = mesh.boneWeights[v];
            // The four weights blend bone transforms, so they must add up to one, as 0.7 + 0.3 + 0
            // + 0 does. A smaller sum would pull the vertex towards the origin instead of leaving
            // it on the body.
            EXPECT_NEAR(w.x + w.y + w.z + w.w, 1, 1e-5f);
            // A slot with zero weight moves nothing, so its bone index is skipped. Counting it
            // would let a bone that bends no part of the body pass as used.
            for (int k = 0; k < 4; ++k)
                if (w[k] > 0) used.insert(mesh.boneIndices[v][k]);
        }
        EXPECT_EQ(used.size(), static_cast<std::size_t>(BoneCount));  // every bone bends some of the body
    }
}

TEST_F(CharacterTemplatesTest, CharactersOfAKindWearOneBodyAndEachFlashesItsOwnMaterial) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        // Two instances of one template show what is shared and what is not. Mesh and texture must
        // be the same, while the materials are compared by address, since equal values in one
        // shared object would make both characters flash together.
        auto* a = Instantiate(c.make()).GetComponentInChildren<SkinnedMeshRenderer>();
        auto* b = Instantiate(c.make()).GetComponentInChildren<SkinnedMeshRenderer>();
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->mesh, BodiesOf(c.kind).meshes.front());
        EXPECT_EQ(b->mesh, a->mesh);
        EXPECT_EQ(b->DrawnMaterial().mainTexture, a->DrawnMaterial().mainTexture);
        EXPECT_NE(&b->DrawnMaterial(), &a->DrawnMaterial());
    }
}

TEST_F(CharacterTemplatesTest, LayersAndWeaponModesSeparateTheSides) {
    using namespace Content::GameLayers;
    SceneObject& player = Instantiate(PlayerCharacter());
    SceneObject& walker = Instantiate(Walker());
    auto* playerHealth = player.GetComponent<Character::HealthSystem>();
    auto* walkerHealth = walker.GetComponent<Character::HealthSystem>();
    // A set drops duplicates, so its size is four only if all the values differ. If both sides had
    // the same dead layer, for example, it would hold three.
    const std::set<LayerMask> layers{playerHealth->originalLayer, playerHealth->deadLayer, walkerHealth->originalLayer,
                                     walkerHealth->deadLayer};
    EXPECT_EQ(layers.size(), 4u);
    EXPECT_EQ(player.Layer(), Player);
    EXPECT_EQ(walker.Layer(), Enemy);
    EXPECT_EQ(player.GetComponent<Character::CharacterBasic>()->opponentLayerMask, Layers::Bit(Enemy));
    EXPECT_EQ(walker.GetComponent<Character::CharacterBasic>()->opponentLayerMask, Layers::Bit(Player));

    const auto& modes = player.GetComponent<Character::WeaponSelector>()->weaponModesConfig;
    ASSERT_EQ(modes.size(), 3u);
    EXPECT_EQ(modes[0].weaponType, WeaponType::Pistol);
    EXPECT_EQ(modes[1].weaponType, WeaponType::Smg);
    EXPECT_EQ(modes[2].weaponType, WeaponType::Explosive);
    // The pistol and the automatic mode share one pool, so everything their bullets carry must agree.
    EXPECT_EQ(modes[0].projectileTemplate.Name(), modes[1].projectileTemplate.Name());
    EXPECT_EQ(modes[0].projectileDamage, modes[1].projectileDamage);
    EXPECT_EQ(modes[0].projectileSpeed, modes[1].projectileSpeed);
    EXPECT_EQ(modes[0].collisionLayerMask, modes[1].collisionLayerMask);
    // Fire rate is what sets the two modes apart, since a pooled bullet can be fired by either and
    // must not carry a difference from its last use.
    EXPECT_GT(modes[1].fireRatePerSecond, modes[0].fireRatePerSecond);
    for (const auto& mode : modes) {
        EXPECT_TRUE(mode.collisionLayerMask & Layers::Bit(Enemy));
        // The three bits are joined first, so a single overlap with any of them fails. Bullets
        // must pass through team-mates, fallen enemies and ragdoll limbs, and still hit living
        // enemies.
        EXPECT_FALSE(mode.collisionLayerMask & (Layers::Bit(Player) | Layers::Bit(DeadEnemy) | Layers::Bit(Ragdoll)));
        EXPECT_TRUE(mode.muzzleLight && mode.muzzleFlare);
    }
    SceneObject& bullet = Instantiate(modes[0].projectileTemplate);
    SceneObject& shell = Instantiate(modes[2].projectileTemplate);
    EXPECT_NE(bullet.GetComponent<Pooling::Projectiles::NormalProjectile>(), nullptr);
    EXPECT_NE(shell.GetComponent<Pooling::Projectiles::ExplodingProjectile>(), nullptr);
    EXPECT_FALSE(walker.GetComponent<Character::WeaponSelector>()->attackPoints.empty());
}

namespace {

/// A bare body of a kind with its controller, moved only by its clips.
struct Body {
    SceneObject* root;
    Humanoid parts;
    Animator* animator;
    // The same look goes to the body and to its controller, so the clips are made for the body
    // they move. There is no hub, no network object and no movement code here, so a change of pose
    // or place comes from the clips, or from the physics once a test turns it on.
    explicit Body(Kind kind) {
        root = &Application::Current().CreateObject("Body");
        parts = BuildHumanoid(*root, LookOf(kind), 0, BodiesOf(kind));
        animator = &root->AddComponent<Animator>();
        animator->SetController(HumanoidController(LookOf(kind), StyleOf(kind)));
    }
    // Reads the bone where the last frame left it, so a change to a flag or a layer weight shows
    // here only after another frame has run.
    Vector3 At(Bone b) const { return parts.bones[b]->Position(); }
};

}  // namespace

TEST_F(CharacterTemplatesTest, AWalkingEnemysFootStaysPutWhileItBearsWeight) {
    for (Kind kind : {Kind::Walker, Kind::Runner}) {
        Body body(kind);
        const char* flag = kind == Kind::Walker ? "Walk" : "Run";
        body.animator->SetBool(flag, true);
        // The first second isn't sampled, so the change from standing into the gait can't count as
        // a slipping foot.
        t.RunFor(1.0);
        // Within each stance the foot's ground position holds while the body passes over it.
        std::vector<Vector3> planted;
        float spread = 0;
        int samples = 0;
        const double start = body.root->Position().z;
        for (int i = 0; i < 150; ++i) {
            t.Frame();
            // Normalized time keeps counting across loops, so fmod leaves the place within the
            // current stride. A value of 2.4 becomes 0.4, which is inside the walker's stance
            // (0.05 to 0.45) but past the runner's, which ends at 0.3 because a running foot
            // leaves the ground sooner.
            const float phase = std::fmod(body.animator->CurrentState(0).normalizedTime, 1.0f);
            if (phase > 0.05f && phase < (kind == Kind::Walker ? 0.45f : 0.3f)) {
                planted.push_back(body.At(FootR));
                // Each sample is measured from the first one of the same stance, and only across
                // the ground, so the heel rising or the foot rolling doesn't count. The spread
                // keeps the worst value over all stances.
                const Vector3 d = planted.back() - planted.front();
                spread = std::max(spread, Math::Length(Vector2{d.x, d.z}));
                ++samples;
            } else {
                // Once the foot lifts, the reference point is dropped. Otherwise the next stance
                // would be measured from the previous footprint, and a whole stride would look
                // like slip.
                planted.clear();
            }
        }
        // With no samples the spread would stay at zero and pass, so this makes sure that stances
        // were really seen.
        ASSERT_GT(samples, 10);
        EXPECT_GT(body.root->Position().z - start, 1.0);  // the clip carries the body forward
        EXPECT_LT(spread, 0.06f) << (kind == Kind::Walker ? "walker" : "runner");
        // Body has no destructor, so its object stays in the app until it is destroyed here,
        // before the next kind is built.
        t->Destroy(*body.root);
    }
}

TEST_F(CharacterTemplatesTest, EveryRunPlaysAtTheSpeedItsCharacterMoves) {
    // A player is moved by its controller at its run speed, so its stride is timed for that speed.
    SceneObject& player = Instantiate(PlayerCharacter());
    const float runSpeed = player.GetComponent<Character::CharacterAbilityPoints>()->RunSpeed();
    EXPECT_NEAR(RunSpeed(LookOf(Kind::Player), StyleOf(Kind::Player)), runSpeed, 0.01f);
    // Enemies walk on their clips; their ability points tell the speeds those clips carry them at.
    for (auto [make, kind] : {std::pair{&Walker, Kind::Walker}, {&Runner, Kind::Runner}, {&Exploder, Kind::Exploder}}) {
        auto* points = Instantiate(make()).GetComponent<Character::CharacterAbilityPoints>();
        // An enemy's speed has to be the clip's own speed, so it is compared to float precision.
        // The player's stride is only fitted to a given speed, which is why that check above
        // allows 0.01.
        EXPECT_FLOAT_EQ(points->WalkSpeed(), WalkSpeed(LookOf(kind), StyleOf(kind)));
        EXPECT_GT(points->WalkSpeed(), 1.0f);
        EXPECT_LT(points->WalkSpeed(), runSpeed * 0.5f);  // a walker can be outrun
    }
    EXPECT_LT(RunSpeed(LookOf(Kind::Runner), StyleOf(Kind::Runner)), runSpeed);  // and so can a runner, barely
}

TEST_F(CharacterTemplatesTest, AnEnemysBlowComesAfterAWindUpAndRaisesTheAttackEvent) {
    Body body(Kind::Walker);
    std::vector<double> blows;
    body.animator->OnEvent.Add(body.animator, [&](const AnimationEvent& e) {
        if (e.name == "Attack") blows.push_back(body.animator->CurrentState(0).normalizedTime);
    });
    body.animator->SetBool("Attack", true);
    const MotionStyle style = StyleOf(Kind::Walker);
    bool raised = false;
    // The blow falls at attackLength * blowAt, and this loop stops 0.1 s short of it. With a
    // length of 2 s and a blow at 0.5, for instance, it would stop at about 0.9 s, before the blow
    // at 1 s.
    for (double time = 0; time < style.attackLength * style.blowAt - 0.1; time += 1.0 / 60) {
        t.Frame();
        raised = raised || body.At(HandR).y > body.At(Head).y;
    }
    EXPECT_TRUE(raised);  // the weapon goes up above the head before it falls
    EXPECT_TRUE(blows.empty());
    // Two more lengths take in exactly two blows. In the same example the run ends near 4.9 s,
    // after the blows at 1 s and 3 s but before the third at 5 s, so the 0.1 s margin also keeps
    // that one out.
    t.RunFor(style.attackLength * 2);
    ASSERT_EQ(blows.size(), 2u);  // once per pass of the looping attack
    // The second pass would report a time above one, and fmod would reduce it to the same place in
    // the clip. The tolerance is two hundredths of a pass, not of a second.
    EXPECT_NEAR(std::fmod(blows[0], 1.0), style.blowAt, 0.02);
}

TEST_F(CharacterTemplatesTest, TheAimLayerPointsTheGunArmForward) {
    Body body(Kind::Player);
    body.animator->SetBool("Idle", true);
    t.RunFor(0.5);
    // First shows that the arm hangs well below the shoulder, so the level hand found later must
    // come from the aim layer.
    EXPECT_LT(body.At(HandR).y, body.At(UpperArmR).y - 0.3f);
    body.animator->SetLayerWeight(AimLayer, 1);
    t.Frame();
    const Vector3 shoulder = body.At(UpperArmR), hand = body.At(HandR), muzzle = body.parts.muzzle->Position();
    EXPECT_NEAR(hand.y, shoulder.y, 0.05f);
    EXPECT_GT(hand.z - shoulder.z, 0.4f);
    EXPECT_GT(muzzle.z, hand.z + 0.2f);
    EXPECT_GT(Math::Dot(body.parts.muzzle->Forward(), Math::Forward), 0.99f);  // shots leave along the barrel

    // With the rig, the barrel follows a target off to the side and below, as a snapped-to enemy is.
    SceneObject& target = t->CreateObject("Target");
    // Seen from the shoulder, the target is about 37 degrees to the side and 7 degrees down. A
    // barrel still pointing straight ahead would score a dot product of only about 0.79, so the
    // 0.995 below, roughly 6 degrees, can't be met without the rig.
    target.SetPosition(shoulder + Vector3{3, -0.6f, 4});
    AimRig(*body.root, body.parts, target);
    t.Frame();
    // The direction is taken from the muzzle after the frame, because the rig moves the muzzle as
    // it turns the arm.
    const Vector3 toTarget = Math::Normalized(target.Position() - body.parts.muzzle->Position());
    EXPECT_GT(Math::Dot(body.parts.muzzle->Forward(), toTarget), 0.995f);
}

namespace {

/// A host and a client on the menu, then in a level with the input service, the player tracker and a
/// screen-effects volume, with the game's characters registered for spawning.
struct SpawnedCharacters : ::testing::Test, NetworkRig {
    static std::vector<SceneDefinition> Scenes() {
        return {{"Main Menu",
                 [](Scene& s) {
                     // The templates are registered while the scene is built, before either peer
                     // goes online. Both apps use this same list, so a character spawned on the
                     // host has a matching template on the client.
                     s.AddObject("NetworkManager").AddComponent<NetworkController>().networkTemplates =
                         NetworkTemplates();
                     s.AddObject("GameManager").AddComponent<Managers::GameManager>();
                     s.AddObject("CloudSaveManager").AddComponent<CloudSaveManager>();
                 }},
                {"Level 1", [](Scene& s) {
                     s.AddObject("InputManager").AddComponent<Services::InputManager>();
                     auto& camera = s.AddObject("Main Camera");
                     camera.SetTag("MainCamera");
                     camera.AddComponent<Camera>();
                     camera.AddComponent<CameraBrain>();
                     s.AddObject("CameraService").AddComponent<Services::CameraService>();
                     s.AddObject("Overview Camera").AddComponent<VirtualCamera>().priority = 0;
                     auto& tracker = s.AddObject("PlayerTracker");
                     tracker.AddComponent<NetworkedObject>();
                     tracker.AddComponent<Character::PlayerTracker>();
                     auto& profile = *s.AddObject("Volume").AddComponent<PostProcessVolume>().profile;
                     profile.Add<ChromaticAberration>();
                     profile.Add<Bloom>();
                     profile.Add<LensDistortion>();
                     profile.Add<Vignette>();
                 }}};
    }
    // Borrowed from the rig's list of apps, which owns them. They are set in SetUp and stay null
    // until then.
    TestApp* host = nullptr;
    TestApp* client = nullptr;

    void SetUp() override {
        for (int i = 0; i < 2; ++i) {
            TestApp& t = Add(Scenes());
            // Two apps share one process, and calls such as Instantiate don't name an app, so work
            // on a peer goes through its In call.
            t.In([&] {
                Content::GameLayers::Define();
                // Loading the level would otherwise remove the menu's objects, and the network
                // controller with them, which would end the session just as play begins.
                t->KeepAcrossLoads(*t->FindObject("NetworkManager"));
            });
        }
        host = apps[0].get();
        client = apps[1].get();
        // The host is online and in the level before the client joins, so the client enters a
        // running session. The second that follows lets the join settle before a test spawns
        // anything. The level is loaded only if hosting started.
        Net(*host, [](NetworkController& n) { return n.StartHost() && n.LoadScene("Level 1"); });
        Join(*client);
        RunFor(1);
    }

    /// Spawns a template on the host, as the client's player or as a host-owned enemy.
    NetworkedObjectId Spawn(const Template& what, Vector3 at, bool asClientPlayer) {
        // The id is what leaves the host's block, because a pointer would be of use on the host
        // alone. Copy turns the id into the matching object on either peer.
        NetworkedObjectId id = 0;
        host->In([&] {
            SceneObject& o = Instantiate(what, at, Math::Identity);
            auto& networked = *o.GetComponent<NetworkedObject>();
            if (asClientPlayer)
                networked.SpawnAsPlayerObject(Net(*client, [](NetworkController& n) { return n.LocalClientId(); }),
                                              false);
            else
                networked.Spawn();
            id = networked.Id();
        });
        return id;
    }
    // Gives a peer's own object for a network id, or null if nothing with that id is spawned
    // there. Tests that wait for a character to arrive assert on this before reading components.
    static SceneObject* Copy(TestApp& t, NetworkedObjectId id) {
        return Net(t, [&](NetworkController& n) {
            NetworkedObject* o = n.SpawnedObject(id);
            return o ? &o->Object() : nullptr;
        });
    }
};

}  // namespace

TEST_F(SpawnedCharacters, EveryCharacterSpawnsOnBothPeersWithItsRagdollAtRest) {
    const NetworkedObjectId player = Spawn(PlayerCharacter(), {0, 0, 0}, true);
    std::vector<NetworkedObjectId> enemies;
    for (auto [make, x] : {std::pair{&Walker, 3.0f}, {&Runner, 6.0f}, {&Exploder, 9.0f}})
        enemies.push_back(Spawn(make(), {x, 0, 10}, false));
    RunFor(1);

    for (TestApp* t : {host, client}) {
        SCOPED_TRACE(t == host ? "host" : "client");
        // An ASSERT in here only leaves the lambda, so a failure on the host doesn't keep the
        // client from being checked.
        t->In([&] {
            std::vector<NetworkedObjectId> all = enemies;
            all.push_back(player);
            for (NetworkedObjectId id : all) {
                SceneObject* o = Copy(*t, id);
                ASSERT_NE(o, nullptr);
                EXPECT_TRUE(o->GetComponent<Character::CharacterBasic>()->CurrentState());
                for (RigidBody* body : o->GetComponentsInChildren<RigidBody>(true)) EXPECT_FALSE(body->IsSimulated());
                for (Collider* collider : o->GetComponentsInChildren<Collider>(true))
                    EXPECT_EQ(collider->Enabled(), &collider->Object() == o) << collider->Object().Name();
            }
            // The animation follows the first states: the player stands, the enemies fall from the sky.
            EXPECT_EQ(Copy(*t, player)->GetComponent<Animator>()->CurrentState(0).name, "Idle");
            for (NetworkedObjectId id : enemies)
                EXPECT_EQ(Copy(*t, id)->GetComponent<Animator>()->CurrentState(0).name, "Falling");
            // Only the player's own device follows it with a camera.
            EXPECT_EQ(t->app().FindObject("Player Camera") != nullptr, t == client);
        });
    }
}

TEST_F(SpawnedCharacters, AnExplodingEnemyBurstsInViewOnEveryPeer) {
    const NetworkedObjectId exploder = Spawn(Exploder(), {3, 0, 10}, false);
    RunFor(1);
    host->In([&] {
        Copy(*host, exploder)
            ->GetComponent<Character::HealthSystem>()
            ->RequestTakeDamageServerRpc(999, {0, 0, 1}, 0, WeaponType::Pistol);
    });
    // Short enough for the particles to be alive still, and long enough for the death to reach the
    // client. The longer run further down then shows that the blast cleans itself up.
    RunFor(0.3);
    for (TestApp* t : {host, client}) {
        SCOPED_TRACE(t == host ? "host" : "client");
        t->In([&] {
            SceneObject* body = Copy(*t, exploder);
            // The exploder must still be spawned on each peer and merely be inactive; despawning
            // it at once would fail here.
            ASSERT_NE(body, nullptr);
            EXPECT_FALSE(body->ActiveInHierarchy());  // the body is gone in the blast
            SceneObject* blast = t->app().FindObject("Death Blast");
            ASSERT_NE(blast, nullptr);
            EXPECT_TRUE(blast->ActiveInHierarchy());
            // Only x is compared, against the 3 it was spawned at. There is no floor in this
            // level, so the enemy's height at death isn't fixed.
            EXPECT_NEAR(blast->Position().x, 3, 0.5f);
            for (auto* part : blast->GetComponentsInChildren<ParticleSystem>()) EXPECT_TRUE(part->HasParticles());
        });
    }
    RunFor(6);
    for (TestApp* t : {host, client}) t->In([&] { EXPECT_EQ(t->app().FindObject("Death Blast"), nullptr); });
}

TEST_F(SpawnedCharacters, TheFallenMoveToTheirOwnLayers) {
    const NetworkedObjectId player = Spawn(PlayerCharacter(), {0, 0, 0}, true);
    const NetworkedObjectId walker = Spawn(Walker(), {3, 0, 10}, false);
    RunFor(1);
    host->In([&] {
        for (NetworkedObjectId id : {player, walker})
            Copy(*host, id)->GetComponent<Character::HealthSystem>()->RequestTakeDamageServerRpc(999, {0, 0, 1}, 0,
                                                                                                 WeaponType::Pistol);
    });
    RunFor(1);
    using namespace Content::GameLayers;
    for (TestApp* t : {host, client}) {
        SCOPED_TRACE(t == host ? "host" : "client");
        t->In([&] {
            for (auto [id, layer] : {std::pair{player, DeadPlayer}, {walker, DeadEnemy}}) {
                SceneObject* o = Copy(*t, id);
                ASSERT_NE(o, nullptr);
                EXPECT_EQ(o->Layer(), layer);
                // The object that holds the skin is checked besides the root, so a switch that
                // moves only the root's layer fails.
                EXPECT_EQ(o->GetComponentInChildren<SkinnedMeshRenderer>()->Object().Layer(), layer);
            }
        });
    }
}

TEST_F(SpawnedCharacters, AFallenEnemysBodyFallsAsleepBeforeItsCollidersGo) {
    host->In([] {
        SceneObject& floor = Application::Current().CreateObject("Floor");
        floor.SetLayer(Content::GameLayers::Environment);
        // The box is 3 high and centred at -1.5, so its top lies at y = 0. It reaches from -7 to
        // 13 in x and from 0 to 20 in z, well around the walker. Only the host gets it, as only
        // the host's bodies are examined.
        floor.SetPosition({3, -1.5f, 10});
        floor.AddComponent<BoxCollider>().SetSize({20, 3, 20});
    });
    const NetworkedObjectId walker = Spawn(Walker(), {3, 0, 10}, false);
    RunFor(1);
    host->In([&] {
        Copy(*host, walker)
            ->GetComponent<Character::HealthSystem>()
            ->RequestTakeDamageServerRpc(999, {0, 0, 1}, 0, WeaponType::Pistol);
    });
    // Nothing but the physics may move a fallen body, or it never rests and costs a step every frame.
    RunFor(4.5);
    // Both conditions must hold at once: the bodies have come to rest, yet the ragdoll hasn't been
    // switched off. The moment is therefore chosen between those two events, and a change to
    // either delay can break this test.
    host->In([&] {
        const auto bodies = Copy(*host, walker)->GetComponentsInChildren<RigidBody>();
        // An empty list would pass the loop without checking anything.
        ASSERT_FALSE(bodies.empty());
        for (RigidBody* body : bodies) {
            EXPECT_TRUE(body->IsSimulated()) << body->Object().Name();
            EXPECT_TRUE(body->IsSleeping()) << body->Object().Name() << " is still awake";
        }
    });
}

TEST_F(CharacterTemplatesTest, ASwitchedOnRagdollFallsInOnePieceAndComesToRestOnTheFloor) {
    SceneObject& floor = t->CreateObject("Floor");
    floor.SetLayer(Content::GameLayers::Environment);
    floor.SetPosition({0, -1.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({20, 3, 20});
    Body body(Kind::Walker);
    // No template sets up this bare body, so its limbs are put on the ragdoll layer by hand.
    for (int b = 0; b < BoneCount; ++b) body.parts.bones[b]->SetLayer(Content::GameLayers::Ragdoll);
    body.animator->SetBool("Idle", true);
    t.RunFor(0.5);
    // As the hub's ragdoll switch does: the animation lets go, the limbs take their colliders and fall.
    body.animator->SetEnabled(false);
    for (Collider* c : body.root->GetComponentsInChildren<Collider>(true)) c->SetEnabled(true);
    for (RigidBody* r : body.root->GetComponentsInChildren<RigidBody>(true)) {
        // A kinematic body ignores gravity and impulses, so this has to be cleared before the push
        // to the chest below.
        r->SetIsKinematic(false);
        r->SetUseGravity(true);
    }
    // Only the chest is pushed. The hips are later expected more than 0.2 forward, which shows
    // that the joints passed the push on to the rest of the body.
    body.parts.bones[Chest]->GetComponent<RigidBody>()->AddImpulse({0, 0, 6});
    t.RunFor(4, 0.02);
    const Vector3 hips = body.At(Hips);
    for (int b = 0; b < BoneCount; ++b) {
        SCOPED_TRACE(BonePath(static_cast<Bone>(b)));
        const Vector3 at = body.At(static_cast<Bone>(b));
        EXPECT_GT(at.y, -0.05f);                    // on the floor, not through it
        EXPECT_LT(at.y, 0.7f);                      // and down on it
        EXPECT_LT(Math::Distance(at, hips), 1.3f);  // the joints held the limbs to the trunk
    }
    EXPECT_GT(hips.z, 0.2f);  // thrown the way it was hit
    EXPECT_LT(Math::Length(body.parts.bones[Head]->GetComponent<RigidBody>()->Velocity()), 0.3f);
}

TEST_F(CharacterTemplatesTest, EachSkinIsTheSameBodyInItsOwnColours) {
    const BodySet& bodies = PlayerBodies();
    // Mesh i belongs to skin i throughout this test, so the counts must agree before either list
    // is indexed.
    ASSERT_EQ(bodies.meshes.size(), PlayerSkins().size());
    EXPECT_EQ(PlayerSkins().front().id, GameData::StarterSkinId);  // what a new record wears
    // Every id a record can hold names a skin: the starter, the repaired "default" and each skin of the list.
    const auto& database = *PlayerSkinDatabase();
    EXPECT_EQ(database.GetMeshById(GameData::StarterSkinId), bodies.meshes.front());
    EXPECT_EQ(database.GetMeshById("default"), bodies.meshes.front());
    EXPECT_EQ(database.GetDefaultMesh(), bodies.meshes.front());
    std::set<std::string> ids;
    const auto blocks = static_cast<float>(bodies.meshes.size());
    for (std::size_t i = 0; i < bodies.meshes.size(); ++i) {
        SCOPED_TRACE(PlayerSkins()[i].id);
        ids.insert(PlayerSkins()[i].id);
        const Mesh& mesh = *bodies.meshes[i];
        const Mesh& first = *bodies.meshes[0];
        EXPECT_EQ(mesh.bindPoses, first.bindPoses);  // worn on the same bones
        for (const Vector2& uv : mesh.uvs) {
            // Each skin has its own horizontal band of the texture. With ten skins, number 3 must
            // keep between 0.3 and 0.4. The limits are strict because a point on the border could
            // pick up the neighbour's colour when filtered.
            EXPECT_GT(uv.y, static_cast<float>(i) / blocks);
            EXPECT_LT(uv.y, static_cast<float>(i + 1) / blocks);
        }
    }
    // Ids were gathered in a set, so a repeated id would make it smaller than the list.
    EXPECT_EQ(ids.size(), PlayerSkins().size());
    // Ten, each told from every other by its shirt or its helmet, and all helmeted, unlike every enemy.
    ASSERT_EQ(PlayerSkins().size(), 10u);
    // Adds up the differences of the three colour channels and leaves out alpha. Red (1, 0, 0)
    // against (0.8, 0.3, 0) gives 0.5, too close for the 0.6 limit. Taking the larger of shirt and
    // accent means that one clear difference is enough.
    auto apart = [](Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); };
    for (std::size_t i = 0; i < PlayerSkins().size(); ++i) {
        const HumanoidLook& a = PlayerSkins()[i].look;
        EXPECT_EQ(a.headgear, Headgear::Helmet) << PlayerSkins()[i].id;
        // Starting at i + 1 compares each pair once and never a skin with itself, which makes 45
        // pairs for ten skins.
        for (std::size_t j = i + 1; j < PlayerSkins().size(); ++j) {
            const HumanoidLook& b = PlayerSkins()[j].look;
            EXPECT_GT(std::max(apart(a.shirt, b.shirt), apart(a.accent, b.accent)), 0.6f)
                << PlayerSkins()[i].id << " and " << PlayerSkins()[j].id;
        }
    }
    // The lookup must also work backwards. The first mesh answers to "default" too, so this
    // requires it to give back the starter's id, not the alias.
    for (std::size_t i = 0; i < bodies.meshes.size(); ++i)
        EXPECT_EQ(database.GetIdByMesh(bodies.meshes[i]), PlayerSkins()[i].id);
    SceneObject& player = Instantiate(PlayerCharacter());
    auto* hub = player.GetComponent<Character::CharacterBasic>();
    EXPECT_EQ(hub->characterMeshRenderer->mesh, bodies.meshes.front());
    EXPECT_EQ(hub->skinDatabase, PlayerSkinDatabase());
    EXPECT_TRUE(hub->overheadUITemplate);
}

TEST_F(CharacterTemplatesTest, AStandingCharacterSettlesIntoTheLongIdleAndItsVariants) {
    Body body(Kind::Player);
    body.root->AddComponent<General::RandomIdleController>();
    body.animator->SetBool("Idle", true);
    std::vector<std::string> visited;
    // 900 frames of 1/30 s make 30 seconds, which has to cover the wait for the long idle, one
    // variant and the return.
    for (int i = 0; i < 30 * 30; ++i) {
        t.Frame(1.0 / 30);
        const std::string state = body.animator->CurrentState(0).name;
        // Only changes are recorded, so many frames in one state make a single entry and the list
        // reads as the order of states visited.
        if (visited.empty() || visited.back() != state) visited.push_back(state);
    }
    ASSERT_GE(visited.size(), 4u);
    EXPECT_EQ(visited[0], "Idle");
    EXPECT_EQ(visited[1], "Warrior Idle");
    // rfind from position 0 returns 0 only if the name starts with the prefix. The number is left
    // open because the variant is drawn at random.
    EXPECT_EQ(visited[2].rfind("Idle Variant ", 0), 0u) << visited[2];
    EXPECT_EQ(visited[3], "Warrior Idle");  // and back, for the next draw
}

TEST_F(SpawnedCharacters, APlayerRevivesAFallenTeamMate) {
    const NetworkedObjectId fallen = Spawn(PlayerCharacter(), {0, 0, 0}, true);
    NetworkedObjectId reviver = 0;
    host->In([&] {
        SceneObject& o = Instantiate(PlayerCharacter(), {1.5f, 0, 0}, Math::Identity);
        // The Spawn helper gives players to the client, so the host's own player is spawned here
        // by hand. It must belong to the host because the revive input below is set in the host's
        // input service.
        o.GetComponent<NetworkedObject>()->SpawnAsPlayerObject(NetworkController::Instance()->LocalClientId(), false);
        reviver = o.GetComponent<NetworkedObject>()->Id();
    });
    RunFor(1);
    host->In([&] {
        Copy(*host, fallen)
            ->GetComponent<Character::HealthSystem>()
            ->RequestTakeDamageServerRpc(999, {0, 0, 1}, 0, WeaponType::Pistol);
    });
    RunFor(0.5);
    host->In([&] {
        // Checked before the input is given, so a failure shows whether the fallen player was out
        // of reach or the revival itself didn't work.
        EXPECT_TRUE(Copy(*host, reviver)->GetComponent<Character::RevivalSystem>()->PlayerCanRevive());
        Services::InputManager::Instance()->reviveInput = true;
    });
    RunFor(3);
    for (TestApp* t : {host, client}) {
        SCOPED_TRACE(t == host ? "host" : "client");
        t->In([&] {
            SceneObject* o = Copy(*t, fallen);
            EXPECT_FALSE(o->GetComponent<Character::HealthSystem>()->NetworkIsDead());
            // Revival must undo the move to the dead player layer, or enemies, which look for the
            // Player layer, would ignore the character from then on.
            EXPECT_EQ(o->Layer(), Content::GameLayers::Player);
            EXPECT_EQ(o->GetComponent<Animator>()->CurrentState(0).name, "Idle");
        });
    }
}

TEST_F(SpawnedCharacters, AWalkerLandsWalksUpAndStrikesOnItsBlow) {
    SceneObject* floor = nullptr;
    for (TestApp* t : {host, client})
        t->In([&] {
            // The floor isn't a networked object, so each peer gets its own. Its top lies at y =
            // 0, as -1.5 plus half of 3, and it is added before the characters so that the walker
            // has something to land on.
            floor = &t->app().ActiveScene().AddObject("Floor");
            floor->SetLayer(Content::GameLayers::Environment);
            floor->SetPosition({0, -1.5f, 0});
            floor->AddComponent<BoxCollider>().SetSize({60, 3, 60});
            // Limited to the environment layer, so the walkable surface comes from the floor and
            // not from the characters standing on it.
            floor->AddComponent<NavigationSurface>().layers = Layers::Bit(Content::GameLayers::Environment);
        });
    const NetworkedObjectId player = Spawn(PlayerCharacter(), {0, 0, 0}, true);
    // Starts 3 above the floor and 6 away, so within the 12 seconds it has to land, cover at least
    // 4 to come within 2 of the player, and finish a blow.
    const NetworkedObjectId walker = Spawn(Walker(), {0, 3, 6}, false);
    RunFor(12);
    host->In([&] {
        SceneObject* enemy = Copy(*host, walker);
        // The player is given no input, so its spawn point at the origin stands for its position.
        EXPECT_LT(Math::Distance(enemy->Position(), {0, 0, 0}), 2.0f);  // it came to the player
        EXPECT_NEAR(enemy->Position().y, 0, 0.15f);  // and stands on the floor, as the walkable mesh lies on it
        auto* health = Copy(*host, player)->GetComponent<Character::HealthSystem>();
        EXPECT_LT(health->NetworkCurrentHealth(), health->NetworkMaxHealth());  // and struck
    });
}
