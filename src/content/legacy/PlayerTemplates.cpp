/*
 * Holds the recipes for the player, its bullet and the bullet's effects, along with the layer
 * names, the cameras and the level's solid blocks. Each template is a function-local static that
 * is made on first use and runs its recipe on the object it is given. The layers must be named
 * before a player or a wall is built, because both look their layer up by name. The camera that
 * follows needs a finished player, so it comes last.
 */
#include <memory>

#include "content/input/PlayerActions.h"
#include "content/legacy/LegacyTemplates.h"
#include "content/ui/Palette.h"
#include "content/world/Props.h"
#include "core/input/InputManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Rig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderers.h"
#include "legacy/player/AimAssist.h"
#include "legacy/player/HealthSystem.h"
#include "legacy/player/PlayerAiming.h"
#include "legacy/player/PlayerAnimator.h"
#include "legacy/player/PlayerMovement.h"
#include "legacy/player/PlayerVFX.h"
#include "legacy/player/ProjectileMove.h"
#include "legacy/player/SpawnProjectile.h"

namespace Content::Legacy {

namespace {

constexpr Color Suit = Color::Rgb(0x3d7bd9);
constexpr Color Skin = Color::Rgb(0xe0b48a);
constexpr Color Gun = Color::Rgb(0x2b2f38);
// Shared by the bullet, its trail, the muzzle flash, the hit spark and the dash trails, so one
// change recolours them all.
constexpr Color Bolt = Color::Rgb(0xffd35a);

// Adds a visible child to `parent`. The mesh may be shared between parts, but every part gets a
// material of its own, so recolouring one leaves the others alone.
MeshRenderer& Part(SceneObject& parent, std::string name, std::shared_ptr<Mesh> mesh, Color color, Vector3 at,
                   Vector3 scale = {1, 1, 1}) {
    SceneObject& object = parent.AddChild(std::move(name));
    object.SetLocalPosition(at);
    object.SetLocalScale(scale);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.sharedMaterial = std::make_shared<Material>(color);
    return renderer;
}

/// Walk and idle as one blend over "MoveValue", sped by "AnimationSpeed"; a look round when away; layer 1
/// holds the aiming arms.
std::shared_ptr<const AnimatorController> PlayerController() {
    // Built on the first call and shared from then on, as nothing in it belongs to a single
    // player.
    static const auto controller = [] {
        // The clips address children of the animator's object by name, such as "Body" or
        // "Legs/Left", so renaming a part in the player's recipe means renaming it here. The
        // resting height 0.95 is also the height at which that recipe places the body.
        auto idle = AnimationClip::Make("Breathe", 2)
                        .Looping()
                        .Move("Body", {{0, {0, 0.95f, 0}}, {1, {0, 0.98f, 0}}, {2, {0, 0.95f, 0}}})
                        .Done();
        // One stride of half a second: the legs swing 35 degrees in opposite directions, and the
        // body rises twice, at 0.125 s and 0.375 s, midway between the legs' extremes.
        auto run = AnimationClip::Make("Run", 0.5f)
                       .Looping()
                       .Move("Body", {{0, {0, 0.95f, 0}},
                                      {0.125f, {0, 1.05f, 0}},
                                      {0.25f, {0, 0.95f, 0}},
                                      {0.375f, {0, 1.05f, 0}},
                                      {0.5f, {0, 0.95f, 0}}})
                       .Turn("Legs/Left", {{0, {35, 0, 0}}, {0.25f, {-35, 0, 0}}, {0.5f, {35, 0, 0}}})
                       .Turn("Legs/Right", {{0, {-35, 0, 0}}, {0.25f, {35, 0, 0}}, {0.5f, {-35, 0, 0}}})
                       .Done();
        auto lookRound = AnimationClip::Make("Look Round", 3)
                             .Looping()
                             .Turn("Head", {{0, {0, 0, 0}}, {1, {0, 50, 0}}, {2, {0, -50, 0}}, {3, {0, 0, 0}}})
                             .Done();
        auto c = AnimatorController::Make();
        c->Bool("AFK").Float("MoveValue").Float("AnimationSpeed", 1);
        auto& base = c->Layer("Base");
        // "MoveValue" mixes the two clips: 0 is pure idle, 1 is the full run, and 0.5 is an even
        // mix of both.
        base.AddState("Locomotion")
            .Blend("MoveValue", 0, idle)
            .Blend("MoveValue", 1, run)
            .SpeedParameter("AnimationSpeed");
        base.AddState("AFK", lookRound);
        // Drifting into the look round takes 0.4 s, but coming back takes half that, so the model
        // answers quickly once the player acts again.
        base.AddTransition("Locomotion", "AFK", 0.4f).When("AFK");
        base.AddTransition("AFK", "Locomotion", 0.2f).WhenNot("AFK");
        // Starts at weight 0 and is masked to the arm's subtree, so it has no effect until its
        // weight is raised and then leaves the legs and body to the base layer.
        c->Layer("Aim").Weight(0).Mask({"Aim Rig"}).AddState("Aiming");
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

}  // namespace

// Must run before anything looks a layer up by name, as `Wall` and the player's recipe do; the
// arena calls it first.
void NameLayers() {
    Layers::SetName(8, "Environment");
    Layers::SetName(9, "Player");
    Layers::SetName(10, "Enemy");
    Layers::SetName(11, "Aim");
}

const Template& MuzzleFlash() {
    static const Template flash("Muzzle Flash", [](SceneObject& root) {
        auto& light = root.AddComponent<Light>();
        light.type = Light::Type::Point;
        light.color = Bolt;
        light.intensity = 1.4f;
        light.range = 3;
        auto& sparks = root.AddComponent<ParticleSystem>();
        // The burst starts by itself when the object appears, so whoever spawns the flash has
        // nothing to trigger.
        sparks.playOnAwake = true;
        sparks.burstCount = 6;
        sparks.startLifetime = 0.08f;
        sparks.startSpeed = 6;
        sparks.startSize = 0.18f;
        sparks.startColor = Bolt;
        sparks.spread = 20;
    });
    return flash;
}

const Template& HitSpark() {
    static const Template spark("Hit Spark", [](SceneObject& root) {
        auto& sparks = root.AddComponent<ParticleSystem>();
        sparks.playOnAwake = true;
        sparks.burstCount = 10;
        sparks.startLifetime = 0.25f;
        sparks.startSpeed = 4;
        sparks.startSize = 0.15f;
        sparks.startColor = Bolt;
        // Sparks scatter in every direction here, unlike the muzzle's narrow cone of 20.
        sparks.spread = 180;
    });
    return spark;
}

const Template& PlayerBullet() {
    static const Template bullet("Player Bullet", [](SceneObject& root) {
        // One mesh serves all bullets, so a shot allocates no new geometry; the material below is
        // made anew for each.
        static const auto mesh = Mesh::Sphere(0.09f, 8);
        auto& look = root.AddComponent<MeshRenderer>();
        look.mesh = mesh;
        look.castShadows = false;
        look.sharedMaterial = std::make_shared<Material>(Bolt);
        look.sharedMaterial->EnableKeyword("_EMISSION");
        // The emission colour counts only with the keyword enabled above. Four times the base
        // colour makes the bullet look brighter than a lit surface.
        look.sharedMaterial->SetColor("_EmissionColor", Bolt * 4);
        auto& move = root.AddComponent<ProjectileMove>();
        move.speed = 30;
        move.range = 25;
        move.vfx_projectile_hit = HitSpark();
        move.vfx_muzzle_particles = MuzzleFlash();
        auto& trail = root.AddChild("Trail").AddComponent<TrailRenderer>();
        trail.startWidth = 0.12f;
        trail.startColor = Bolt;
        // Fades to the same colour at zero alpha, so the tail thins out without shifting toward
        // another hue.
        trail.endColor = Bolt.WithAlpha(0);
    });
    return bullet;
}

const Template& Player() {
    // Runs from the root outward: movement and health, then the model, the arm, the aim target and
    // the aim capsule. Components that refer to each other are linked as soon as both ends exist.
    static const Template player("Player one", [](SceneObject& root) {
        static const auto torso = Mesh::Cylinder(0.32f, 0.8f, 16);
        static const auto head = Mesh::Sphere(0.24f, 16);
        static const auto limb = Mesh::Cube({0.14f, 0.14f, 0.5f});
        static const auto leg = Mesh::Cube({0.18f, 0.6f, 0.18f});
        static const auto pistol = Mesh::Cube({0.1f, 0.16f, 0.34f});

        root.SetName("Player one");
        root.SetTag("PlayerMovement");
        root.SetLayer(Layers::NameToLayer("Player"));
        auto& controller = root.AddComponent<CharacterController>();
        controller.SetHeight(1.8f);
        controller.SetRadius(0.4f);
        // Half the height of 1.8, which puts the capsule's lower end at the root's origin, level
        // with the feet.
        controller.SetCenter({0, 0.9f, 0});
        // A default only: the arena sets its own value after the build.
        root.AddComponent<HealthSystem>().health = 100;
        root.AddComponent<PlayerMovement>().maxMoveSpeed = 6;
        // Added early so that the aiming can refer to it, but filled in at the very end, when the
        // muzzle, target and effects it needs exist.
        auto& gun = root.AddComponent<SpawnProjectile>();

        // The model: its first child carries the animator and the effects.
        SceneObject& model = root.AddChild("Model");
        auto& animator = model.AddComponent<Animator>();
        animator.applyRootMotion = false;
        animator.SetController(PlayerController());
        model.AddComponent<PlayerAnimator>();
        auto& vfx = model.AddComponent<PlayerVFX>();
        MeshRenderer& body = Part(model, "Body", torso, Suit, {0, 0.95f, 0});
        Part(model, "Head", head, Skin, {0, 1.6f, 0});
        SceneObject& legs = model.AddChild("Legs");
        // Hip height. Each 0.6-long leg hangs with its centre 0.3 below the hip, so the soles end
        // at 0.6 - 0.3 - 0.3 = 0, and turning "Left" or "Right" swings the leg from its top end.
        legs.SetLocalPosition({0, 0.6f, 0});
        for (auto [name, x] : {std::pair{"Left", -0.14f}, std::pair{"Right", 0.14f}}) {
            SceneObject& hip = legs.AddChild(name);
            hip.SetLocalPosition({x, 0, 0});
            Part(hip, "Leg", leg, Suit * 0.7f, {0, -0.3f, 0});
        }
        // An empty pivot with no mesh, handed to the aiming below.
        SceneObject& spine = model.AddChild("Spine2");
        spine.SetLocalPosition({0, 1.25f, 0});
        vfx.playerRenderer = body;
        for (float x : {-0.2f, 0.2f}) {
            SceneObject& trail = model.AddChild("Dash Trail");
            trail.SetLocalPosition({x, 0.9f, -0.1f});
            auto& renderer = trail.AddComponent<TrailRenderer>();
            renderer.startColor = Bolt;
            renderer.endColor = Bolt.WithAlpha(0);
            vfx.dashTrails.push_back(renderer);
        }

        // The aim rig: shoulder, elbow and hand turn toward the aim target.
        SceneObject& rigObject = model.AddChild("Aim Rig");
        // The rig, its constraints and the animator's "Aim" layer all start at weight 0, so the
        // arm stays in its rest pose until they are raised.
        rigObject.AddComponent<Rig>().SetWeight(0);
        auto& aiming = rigObject.AddComponent<PlayerAiming>();
        // Each joint is the child of the one before, so turning the shoulder carries elbow, hand
        // and pistol along. At rest the muzzle lies 0.45 + 0.42 + 0.32 = 1.19 in front of the
        // shoulder. The limbs are 0.5 long and overlap the next joint slightly, which hides the
        // gap when it bends.
        SceneObject& shoulder = rigObject.AddChild("Arm");
        shoulder.SetLocalPosition({0.36f, 1.35f, 0});
        Part(shoulder, "Upper Arm", limb, Suit, {0, 0, 0.22f});
        SceneObject& elbow = shoulder.AddChild("ForeArm");
        elbow.SetLocalPosition({0, 0, 0.45f});
        Part(elbow, "Lower Arm", limb, Skin, {0, 0, 0.2f});
        SceneObject& hand = elbow.AddChild("Hand");
        hand.SetLocalPosition({0, 0, 0.42f});
        MeshRenderer& pistolLook = Part(hand, "Pistol", pistol, Gun, {0, 0.04f, 0.1f});
        SceneObject& muzzle = hand.AddChild("Fire Point");
        muzzle.SetLocalPosition({0, 0.06f, 0.32f});
        vfx.pistolRendererPlayer = pistolLook;

        SceneObject& hitPoint = root.AddChild("HitPoint(Player)");
        hitPoint.SetTag("HitPoint(Player)");
        hitPoint.SetLocalPosition({0, 1.3f, 0});
        SceneObject& target = root.AddChild("Aim Target");
        // Rests two units ahead at the height of the hit point, so the arm has a level direction
        // to aim along from the start.
        target.SetLocalPosition({0, 1.3f, 2});

        // Makes a joint turn toward the one shared target. The source counts fully, while the
        // constraint's own weight decides how far the joint follows; at 0 it does not turn at all.
        auto constrain = [&](SceneObject& joint, float weight) -> AimConstraint& {
            auto& c = joint.AddComponent<AimConstraint>();
            c.sources.push_back({target, 1});
            c.weight = weight;
            return c;
        };
        aiming.arm = constrain(shoulder, 0);
        aiming.foreArm = constrain(elbow, 0);
        aiming.handAim = constrain(hand, 0);
        aiming.characterSpine2 = spine;
        aiming.spawnProjectile = gun;

        SceneObject& capsule = root.AddChild("Aim Capsule");
        capsule.SetLayer(Layers::NameToLayer("Aim"));
        auto& reach = capsule.AddComponent<CapsuleCollider>();
        // A trigger reports what enters it without blocking movement, and its own layer keeps it
        // apart from the player's body.
        reach.SetIsTrigger(true);
        reach.SetDirection(2);
        reach.SetHeight(8);
        reach.SetRadius(1.4f);
        auto& assist = capsule.AddComponent<AimAssist>();
        assist.aimTarget = target;
        assist.playerAiming = aiming;
        assist.playerMovement = root;
        // The link goes both ways: the assist knows the aiming script, and the aiming script knows
        // the capsule that carries the assist.
        aiming.aimAssist = capsule;

        // The gun's remaining references, set last because the muzzle and the target are created
        // further up in this recipe.
        gun._vfx_projectile = PlayerBullet();
        gun._vfx_muzzle_flash = MuzzleFlash();
        gun.fireRate = 8;
        gun.maxOverdriveAmmo = 30;
        gun.damage = 15;
        gun.playerVFX = vfx;
        gun.aimingScript = aiming;
        gun.aimTarget = target;
        gun.firePoint = muzzle;
    });
    return player;
}

void InputAndView(Scene& scene) {
    SceneObject& input = scene.AddObject("InputManager");
    input.AddComponent<PlayerInput>().actions = PlayerActions();
    input.AddComponent<Services::InputManager>();
    Props::Sun(scene, {50, -30, 0});
    SceneObject& camera = scene.AddObject("Main Camera");
    camera.SetTag("MainCamera");
    // A starting pose with the same pitch of 56 degrees as the follow camera, so the view has no
    // tilt to make up when that camera takes over.
    camera.SetLocalPose({0, 14, -9}, Math::Euler(56, 0, 0));
    camera.AddComponent<Camera>().backgroundColor = Palette::Night;
    camera.AddComponent<CameraBrain>();
}

void FollowCamera(Scene& scene, SceneObject& player) {
    SceneObject& object = scene.AddObject("Follow Camera");
    object.SetLocalRotation(Math::Euler(56, 0, 0));
    auto& view = object.AddComponent<VirtualCamera>();
    view.follow = player;
    view.fieldOfView = 50;
    auto& body = object.AddComponent<CameraFollow>();
    // The offset and the pitch belong together: 15 up and 10 back gives atan(15 / 10), about 56
    // degrees, which keeps the player near the middle of the picture. Change one and the other
    // must follow.
    body.followOffset = {0, 15, -10};
    body.damping = {0.4f, 0.4f, 0.4f};
}

// With a parent, `at` is relative to that parent; with null, the block becomes a top-level object
// of the scene.
SceneObject& Wall(Scene& scene, Vector3 at, Vector3 size, SceneObject* parent) {
    static const auto mesh = Mesh::Cube();
    SceneObject& object = parent ? parent->AddChild("Wall") : scene.AddObject("Wall");
    object.SetLayer(Layers::NameToLayer("Environment"));
    object.SetLocalPosition(at);
    // One shared cube is stretched to size, and the collider on the same object takes the same
    // scale, so what is seen and what blocks agree. `at` is the centre: a wall 3 high placed at
    // height 1.5 stands from 0 to 3.
    object.SetLocalScale(size);
    object.AddComponent<BoxCollider>();
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = mesh;
    // A material for each block, so that one can be recoloured without touching the rest.
    renderer.sharedMaterial = std::make_shared<Material>(Palette::Concrete);
    return object;
}

}  // namespace Content::Legacy
