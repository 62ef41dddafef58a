/*
 * Builds the player, three enemies and the player's camera as templates, and supplies the looks,
 * motion styles, skins, bodies and controllers they need. A kind picks a look and a style; these
 * feed the cached bodies and controller, which Person puts on a root object together with the hub
 * component and the parts wired to it. Enemy adds a capsule and a navigation agent, and the
 * template functions set what is particular to one kind, such as damage and health. Shared data
 * sits in function-local statics made on first use, so characters of a kind use the same meshes
 * and controller. Person has to run first in a character's build, since the later steps write
 * through the hub it returns.
 */
#include "content/characters/CharacterTemplates.h"

#include <cstdint>
#include <optional>

#include "characters/health/HealthSystem.h"
#include "characters/health/RevivalSystem.h"
#include "characters/hub/CharacterAbilityPoints.h"
#include "characters/hub/CharacterAnimator.h"
#include "characters/hub/CharacterBasic.h"
#include "characters/hub/OwnerNetworkAnimator.h"
#include "characters/hub/RandomIdleController.h"
#include "characters/presentation/CameraShaker.h"
#include "characters/presentation/CharacterVFX.h"
#include "characters/presentation/NetworkFollowCamera.h"
#include "characters/weapons/ProjectileSpawner.h"
#include "characters/weapons/WeaponSelector.h"
#include "content/characters/GameLayers.h"
#include "content/characters/OwnPlayerMarker.h"
#include "content/ui/OverheadBar.h"
#include "content/ui/Palette.h"
#include "content/weapons/Weapons.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Rig.h"
#include "engine/audio/Audio.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/navigation/Navigation.h"
#include "engine/net/NetworkedObject.h"
#include "engine/net/TransformSync.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Effects.h"
#include "progression/save/GameData.h"
#include "progression/skins/SkinDatabase.h"

namespace Content::Characters {

// Fields that a case leaves alone keep the defaults of HumanoidLook. For an enemy the look shapes
// more than the mesh: Person takes the walk and run speeds from it and Enemy sizes the capsule and
// the agent with it, so a new height, bulk or leg length changes collision and movement too. The
// walker's and the runner's sleeves repeat their skin colour, which makes their arms look bare.
HumanoidLook LookOf(Kind kind) {
    HumanoidLook look;
    switch (kind) {
        case Kind::Player:
            look.shirt = Color::Rgb(0x2f6fe0);
            look.sleeves = Color::Rgb(0x2f6fe0);
            look.pants = Color::Rgb(0x24324f);
            look.gear = Color::Rgb(0x6b4f33);
            look.accent = Color::Rgb(0x2ad4c0);
            look.headgear = Headgear::Helmet;
            look.backpack = true;
            break;
        case Kind::Walker:
            look.skin = Color::Rgb(0x8fb36b);
            look.shirt = Color::Rgb(0x6d5a45);
            look.sleeves = Color::Rgb(0x8fb36b);
            look.pants = Color::Rgb(0x3b4a3a);
            look.shoes = Color::Rgb(0x2a2622);
            look.gear = Color::Rgb(0x4a3b2c);
            look.accent = Color::Rgb(0x55663f);
            look.eyes = Color::Rgb(0xf2e85c);
            look.height = 1.06f;
            look.bulk = 1.3f;
            look.belly = 1.1f;
            look.arms = 1.12f;
            look.item = HandItem::Pipe;
            break;
        case Kind::Runner:
            look.skin = Color::Rgb(0xb497d6);
            look.shirt = Color::Rgb(0x2b2238);
            look.sleeves = Color::Rgb(0xb497d6);
            look.pants = Color::Rgb(0x3e2f57);
            look.shoes = Color::Rgb(0x1a1420);
            look.gear = Color::Rgb(0x8c1f3a);
            look.accent = Color::Rgb(0xff3b5c);
            look.eyes = Color::Rgb(0xff3b5c);
            look.height = 1.04f;
            look.bulk = 0.78f;
            look.legs = 1.1f;
            look.head = 1.05f;
            look.headgear = Headgear::Crest;
            look.item = HandItem::Blade;
            break;
        case Kind::Exploder:
            look.skin = Color::Rgb(0xd98c5f);
            look.shirt = Color::Rgb(0xf2c21b);
            look.sleeves = Color::Rgb(0x1f1f24);
            look.pants = Color::Rgb(0x1f1f24);
            look.shoes = Color::Rgb(0x111114);
            look.gear = Color::Rgb(0x1f1f24);
            look.accent = Color::Rgb(0xe5484d);
            look.eyes = Color::Rgb(0x111114);
            look.height = 0.9f;
            look.bulk = 1.35f;
            look.belly = 1.4f;
            look.legs = 0.85f;
            look.head = 1.25f;
            look.headgear = Headgear::Hood;
            look.item = HandItem::Detonator;
            // BuildHumanoid tests the alpha of this colour and hangs the canisters on the back
            // when it is above zero.
            look.charges = Color::Rgb(0xff6a10);
            break;
    }
    return look;
}

MotionStyle StyleOf(Kind kind) {
    MotionStyle style;
    switch (kind) {
        // Speed is distance over time, so scaling the cycle by the clip's own speed over the
        // wanted speed gives the wanted speed. If the default cycle of 0.62 s ran at 6 units per
        // second, the factor would be 6 / 5 = 1.2 and the new cycle 0.744 s. RunSpeed is called
        // before the product is stored, so it measures the unscaled cycle.
        case Kind::Player:
            // The controller moves a player at the run speed; the stride is timed so that the feet keep pace.
            style.runCycle *= RunSpeed(LookOf(kind), style) / PlayerRunSpeed;
            break;
        case Kind::Walker:
            style.hunch = 16;
            style.walkSwing = 22;
            style.walkCycle = 1.05f;
            style.armSwing = 12;
            style.reach = 35;
            style.attackLength = 1.5f;
            style.blowAt = 0.7f;
            break;
        case Kind::Runner:
            style.hunch = 10;
            style.walkCycle = 1.0f;
            style.runSwing = 36;
            style.runCycle = 0.66f;
            style.armSwing = 40;
            style.attackLength = 1.1f;
            style.blowAt = 0.65f;
            style.overhead = false;
            break;
        case Kind::Exploder:
            style.hunch = 6;
            style.walkSwing = 20;
            style.walkCycle = 0.75f;
            style.armSwing = 20;
            style.attackLength = 1.6f;
            style.blowAt = 0.72f;
            break;
    }
    return style;
}

const std::vector<Skin>& PlayerSkins() {
    // Seen from above a player is mostly helmet, shoulders and backpack, so each skin sets those apart: the
    // shirt and helmet colours differ between any two, none takes an enemy's green, purple or hazard yellow,
    // and none the sand of the level's ground.
    static const std::vector<Skin> skins = [] {
        // Each skin is a copy of the player's look with other colours and perhaps no backpack;
        // height and proportions stay equal. They have to, because the bones are placed once from
        // LookOf(Kind::Player) and must fit whichever skin's mesh is worn.
        const HumanoidLook base = LookOf(Kind::Player);
        struct Dress {
            const char* id;
            std::uint32_t shirt, sleeves, pants, helmet, gear;
            bool backpack = true;
        };
        // The last value may be left out, and the backpack then stays on; ember and steel switch
        // it off.
        const Dress dresses[] = {
            {"crimson", 0xc8323c, 0xc8323c, 0x1f1f24, 0x1f1f24, 0x3a3a42},
            {"arctic", 0xe8eef5, 0xe8eef5, 0x7d8aa0, 0x7fd3ff, 0x55627a},
            {"burgundy", 0x7a1f3d, 0x7a1f3d, 0x2a1520, 0xf4f6fb, 0x3a1a26},
            {"midnight", 0x1d2440, 0x1d2440, 0x10131f, 0xff7a1a, 0x2a3252},
            {"ember", 0xf07a22, 0x2a2a30, 0x2a2a30, 0xf4f6fb, 0x5a3a22, false},
            {"rose", 0xe86aa8, 0xf4f6fb, 0x4a2a3c, 0x2b2b33, 0x8a3a62},
            {"steel", 0x8a94a6, 0x5b6478, 0x3a404e, 0xe5484d, 0x2a2f3a, false},
            {"lagoon", 0x1fb5b0, 0x1fb5b0, 0x0f4a52, 0x1d2440, 0x0f3a40},
            {"onyx", 0x232328, 0x232328, 0x151518, 0x7fd3ff, 0x3a3a42},
        };
        // The starter goes first because BuildHumanoid puts on the first mesh of a set.
        // PlayerBodies and PlayerSkinDatabase pair with this list by index, so its order is the
        // order of the meshes; with the nine dresses it holds ten skins.
        std::vector<Skin> list{{GameData::StarterSkinId, base}};
        for (const Dress& d : dresses) {
            HumanoidLook look = base;
            look.shirt = Color::Rgb(d.shirt);
            look.sleeves = Color::Rgb(d.sleeves);
            look.pants = Color::Rgb(d.pants);
            // The helmet is drawn from the accent cell of the palette, so its colour goes there;
            // gear colours the belt and the backpack.
            look.accent = Color::Rgb(d.helmet);
            look.gear = Color::Rgb(d.gear);
            look.backpack = d.backpack;
            list.push_back({d.id, look});
        }
        return list;
    }();
    return skins;
}

// Collects the looks in the order of PlayerSkins, so mesh i belongs to skin i. The ten looks
// become ten blocks of one palette texture, which lets a change of skin swap the mesh and keep the
// material.
const BodySet& PlayerBodies() {
    static const BodySet bodies = [] {
        std::vector<HumanoidLook> looks;
        for (const Skin& skin : PlayerSkins()) looks.push_back(skin.look);
        return MakeBodySet(looks);
    }();
    return bodies;
}

const BodySet& BodiesOf(Kind kind) {
    if (kind == Kind::Player) return PlayerBodies();
    // Indexed by the value of Kind, so a fifth kind needs a longer array. The player's slot stays
    // empty, as that case has returned above. A filled slot is not built again, which keeps the
    // returned reference good for later callers.
    static std::optional<BodySet> enemies[4];
    auto& bodies = enemies[static_cast<int>(kind)];
    if (!bodies) bodies = MakeBodySet({LookOf(kind)});
    return *bodies;
}

std::shared_ptr<const General::SkinDatabase> PlayerSkinDatabase() {
    static const auto database = [] {
        // Joins ids and meshes by index and then adds one alias for the first mesh, so ten skins
        // give eleven entries. It uses the meshes of PlayerBodies themselves, whose palette
        // coordinates fit the material the player's body already has.
        auto skins = std::make_shared<General::SkinDatabase>();
        for (std::size_t i = 0; i < PlayerSkins().size(); ++i)
            skins->skins.push_back({PlayerSkins()[i].id, PlayerBodies().meshes[i]});
        // A repaired record names its skin "default": the starter's look.
        skins->skins.push_back({"default", PlayerBodies().meshes.front()});
        return std::shared_ptr<const General::SkinDatabase>(skins);
    }();
    return database;
}

std::shared_ptr<const AnimatorController> ControllerOf(Kind kind) {
    static std::shared_ptr<const AnimatorController> controllers[4];
    // The look and style are read at the first request for a kind and the result is kept, so a
    // later character costs no new clips. The array is indexed by Kind and must grow with it.
    auto& c = controllers[static_cast<int>(kind)];
    if (!c) c = HumanoidController(LookOf(kind), StyleOf(kind));
    return c;
}

namespace {

constexpr Color DashGlow = Color::Rgb(0xffeb04);

// Adds a trail on a child of the given bone, so it follows the animated body. It starts switched
// off and fades to the same colour at zero alpha over a quarter of a second.
TrailRenderer& DashTrail(SceneObject& bone, const char* name) {
    auto& trail = bone.AddChild(name).AddComponent<TrailRenderer>();
    trail.time = 0.25f;
    trail.startWidth = 0.35f;
    trail.startColor = DashGlow.WithAlpha(0.8f);
    trail.endColor = DashGlow.WithAlpha(0);
    trail.emitting = false;
    return trail;
}

/// What every character shares: the body, its animation, health, weapon, effects and the aim rig.
Character::CharacterBasic& Person(SceneObject& root, Kind kind) {
    using namespace GameLayers;
    const bool player = kind == Kind::Player;
    const HumanoidLook look = LookOf(kind);
    const MotionStyle style = StyleOf(kind);
    root.SetTag(player ? "Player" : "Enemy");
    // Player and Enemy are the layer numbers from GameLayers here. The function named Enemy must
    // stay below this one: declared earlier, it would hide the layer of that name.
    root.SetLayer(player ? Player : Enemy);
    root.AddComponent<NetworkedObject>();
    root.AddComponent<TransformSync>();

    const Humanoid body = BuildHumanoid(root, look, Ragdoll, BodiesOf(kind));
    // The bones go on the Ragdoll layer, while the skinned body takes the character's own layer;
    // the root's layer must therefore be set before this line.
    body.body->Object().SetLayer(root.Layer());

    auto& animator = root.AddComponent<Animator>();
    animator.SetController(ControllerOf(kind));
    animator.applyRootMotion = !player;  // the controller moves players; enemies walk on their clips
    root.AddComponent<OwnerNetworkAnimator>();
    auto& audio = root.AddComponent<AudioSource>();
    audio.spatialBlend = 1;

    auto& hub = root.AddComponent<Character::CharacterBasic>();
    hub.opponentLayerMask = Layers::Bit(player ? Enemy : Player);
    hub.obstacleLayerMask = Layers::Bit(Environment);

    auto& health = root.AddComponent<Character::HealthSystem>();
    // Both layers are handed over as masks. GameLayers::Define lets the dead layers pass through
    // living players and enemies, so the fallen do not block those still fighting.
    health.originalLayer = Layers::Bit(player ? Player : Enemy);
    health.deadLayer = Layers::Bit(player ? DeadPlayer : DeadEnemy);
    hub.healthSystem = &health;

    auto& points = root.AddComponent<Character::CharacterAbilityPoints>();
    // Root motion carries the enemies, so their speeds are taken from the same look and style as
    // their clips. A player keeps the component's own values.
    if (!player) {
        points.walkSpeed = WalkSpeed(look, style);
        points.runSpeed = RunSpeed(look, style);
    }
    hub.characterAbilityPoints = &points;

    // The aim rig: the holder turns toward the stick, the target sits ahead of it at shoulder height, and
    // the constraint points the gun arm at the target.
    const Skeleton skeleton(look);
    // The skeleton is computed again from the look because the aim points need the shoulder in the
    // root's space. For the runner it lies at 1.55 and its arm 0.154 to the side.
    const float shoulder = skeleton.model[UpperArmR].y;
    SceneObject& holder = root.AddChild("Aim Target Holder");
    holder.SetLocalPosition({0, shoulder, 0});
    SceneObject& target = holder.AddChild("Aim Target");
    // The target has the arm's own sideways offset, so with the holder unturned the arm aims
    // straight ahead and not across the body.
    target.SetLocalPosition({skeleton.model[UpperArmR].x, 0, 6});
    SceneObject& original = root.AddChild("Aim Target Original Position");
    // The same place as the target at rest, but a child of the root, so turning the holder does
    // not move it.
    original.SetLocalPosition({skeleton.model[UpperArmR].x, shoulder, 6});
    SceneObject& destination = root.AddChild("Aim Target Destination");
    destination.SetLocalPosition({0, shoulder, 0});
    hub.aimTarget = &target;
    hub.aimTargetHolder = &holder;
    hub.aimTargetDestination = &destination;
    hub.aimTargetOriginalPosition = &original;
    auto& rig = AimRig(root, body, target);
    // At weight zero the constraint leaves the arm to the animation; the hub gets the rig so that
    // the weight can be raised later.
    rig.SetWeight(0);
    hub.aimRig = &rig;
    hub.characterMeshRenderer = body.body;

    auto& selector = root.AddComponent<Character::WeaponSelector>();
    selector.muzzle = body.muzzle;
    selector.aimTarget = &target;
    // The mask holds the world, the player-only gates and the opponents. The character's own layer
    // and both dead layers are left out.
    const LayerMask shots =
        Layers::Bit(Environment) | Layers::Bit(PlayerOnlyCollision) | Layers::Bit(player ? Enemy : Player);
    Weapons::Muzzle muzzle;
    if (player) {
        // The effects sit on the muzzle that BuildHumanoid made and are passed on to the weapon
        // modes, so they are made first.
        muzzle = Weapons::MuzzleEffects(*body.muzzle);
        selector.weaponModesConfig = Weapons::PlayerWeaponModes(muzzle, shots);
    } else {
        selector.weaponModesConfig = Weapons::MeleeWeaponModes(shots);
        // The blow lands at the weapon's end and in front of the chest.
        SceneObject& reach = root.AddChild("Attack Point");
        reach.SetLocalPosition({0, shoulder - 0.2f, 0.7f});
        selector.attackPoints = {body.muzzle, &reach};
    }
    hub.weaponSelector = &selector;
    hub.projectileSpawner = &root.AddComponent<Pooling::Spawners::ProjectileSpawner>();

    hub.characterAnimator = &root.AddComponent<Character::CharacterAnimator>();
    root.AddComponent<General::RandomIdleController>();

    auto& vfx = root.AddComponent<Character::CharacterVFX>();
    vfx.characterSkinnedMeshRenderer = body.body;
    // This gets the item in the hand whatever it is: for an enemy it is the pipe, the blade or the
    // detonator.
    vfx.pistolMeshRenderer = body.item;
    vfx.dashTrailRenderers = {&DashTrail(*body.bones[Chest], "Dash Trail"),
                              &DashTrail(*body.bones[Hips], "Low Dash Trail")};
    return hub;
}

/// An enemy: a capsule for shots and reach, and an agent that plans its way once it has landed.
Character::CharacterBasic& Enemy(SceneObject& root, Kind kind, Character::CharacterType type) {
    auto& hub = Person(root, kind);
    hub.characterType = type;
    const HumanoidLook look = LookOf(kind);
    // The head bone marks the base of the head, so 0.3 of the height is added to take in the
    // skull. For the runner that is 1.698 + 0.312 = 2.01. Placing the capsule's centre at half of
    // this rests its lower end on the root's origin at the feet.
    const float height = Skeleton(look).model[Head].y + 0.3f * look.height;
    auto& capsule = root.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.32f * look.bulk);
    capsule.SetHeight(height);
    capsule.SetCenter({0, height * 0.5f, 0});
    auto& agent = root.AddComponent<NavigationAgent>();
    agent.SetSpeed(0);  // root motion walks it
    agent.SetRadius(0.4f * look.bulk);
    agent.SetHeight(height);
    agent.updateRotation = false;
    agent.SetEnabled(false);  // switched on when the enemy lands
    hub.navMeshAgent = &agent;
    return hub;
}

}  // namespace

const Template& PlayerCharacter() {
    // The builder runs Person first and then fills in what is the player's alone. The controller's
    // centre at half its height of 1.8 puts its lower end at the root's origin, level with the
    // feet of the model.
    static const Template player("Player", [](SceneObject& root) {
        auto& hub = Person(root, Kind::Player);
        hub.characterType = Character::CharacterType::Player;
        hub.healthSystem->maxHealth = 100;
        auto& controller = root.AddComponent<CharacterController>();
        controller.SetRadius(0.35f);
        controller.SetHeight(1.8f);
        controller.SetCenter({0, 0.9f, 0});
        hub.controller = &controller;
        hub.skinDatabase = PlayerSkinDatabase();
        hub.overheadUITemplate = OverheadBar();
        root.AddComponent<Character::RevivalSystem>().deadPlayerLayer = Layers::Bit(GameLayers::DeadPlayer);
        auto& camera = root.AddComponent<Character::NetworkFollowCamera>();
        camera.playerCameraTemplate = PlayerCamera();
        camera.trackingTarget = &root;
        SceneObject& ring = root.AddChild("Own Marker");
        // Raised a little so that the disc does not lie in the plane of the floor and flicker
        // against it.
        ring.SetLocalPosition({0, 0.02f, 0});
        auto& glow = ring.AddComponent<MeshRenderer>();
        static const auto disc = Mesh::Cylinder(0.65f, 0.015f, 28);
        glow.mesh = disc;
        glow.sharedMaterial = std::make_shared<Material>(Palette::Teal * 0.3f);
        glow.sharedMaterial->EnableKeyword("_EMISSION");
        glow.sharedMaterial->SetColor("_EmissionColor", Palette::Teal * 0.45f);
        // The ring starts hidden and is handed to OwnPlayerMarker, so another player's character
        // does not show it by default.
        ring.SetActive(false);
        root.AddComponent<OwnPlayerMarker>().marker = &ring;
    });
    return player;
}

const Template& Walker() {
    static const Template walker("Walker", [](SceneObject& root) {
        auto& hub = Enemy(root, Kind::Walker, Character::CharacterType::Walker);
        hub.attackDamage = 15;
        hub.attackRadius = 1.3f;
        hub.healthSystem->maxHealth = 100;
    });
    return walker;
}

const Template& Runner() {
    static const Template runner("Runner", [](SceneObject& root) {
        auto& hub = Enemy(root, Kind::Runner, Character::CharacterType::Runner);
        hub.attackDamage = 10;
        hub.attackRadius = 1.2f;
        hub.healthSystem->maxHealth = 70;
    });
    return runner;
}

const Template& Exploder() {
    static const Template exploder("Exploder", [](SceneObject& root) {
        // The exploder carries the Walker type, so code that branches on characterType treats it
        // as a walker; isExplosiveCharacter is what tells it apart.
        auto& hub = Enemy(root, Kind::Exploder, Character::CharacterType::Walker);
        hub.attackDamage = 25;
        hub.attackRadius = 1.4f;
        hub.isExplosiveCharacter = true;
        SceneObject& blast = root.AddChild("Death Blast");
        blast.SetLocalPosition({0, 0.8f, 0});
        Weapons::Explosion().Build(blast);
        hub.explosionEffect = blast.GetComponent<ParticleSystem>();
        // Has to follow Build, since it reaches the particle systems that exist by then. Without
        // it the blast could play as the enemy appears.
        for (auto& p : blast.GetComponentsInChildren<ParticleSystem>()) p->playOnAwake = false;
        hub.healthSystem->maxHealth = 90;
    });
    return exploder;
}

const Template& PlayerCamera() {
    static const Template camera("Player Camera", [](SceneObject& root) {
        root.AddComponent<VirtualCamera>().fieldOfView = 50;
        auto& noise = root.AddComponent<CameraNoise>();
        // Zero gains keep the picture still until something raises them.
        noise.amplitudeGain = 0;
        noise.frequencyGain = 0;
        root.AddComponent<General::CameraShaker>();
    });
    return camera;
}

// The camera is left out, because each device makes its own from the template that PlayerCharacter
// gives to NetworkFollowCamera.
std::vector<Template> NetworkTemplates() { return {PlayerCharacter(), Walker(), Runner(), Exploder()}; }

}  // namespace Content::Characters
