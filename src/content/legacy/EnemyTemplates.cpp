/*
 * Assembles the enemies, their shots and effects, and the rooms that hold them from scene objects
 * and components. Walker builds the body that the bomber and both shooters share, and ShooterGun
 * then finds parts of that body by path and arms it. Room hangs two doors and returns the object
 * under which Emitter, SpawnerBody and Turret place themselves at local positions. Templates that
 * take no arguments sit in function-local statics, so they can refer to one another whatever the
 * order in which source files are initialised.
 */
#include "content/legacy/EnemyTemplates.h"

#include "content/legacy/LegacyTemplates.h"
#include "content/ui/Palette.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Rig.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Layers.h"
#include "engine/render/Renderers.h"
#include "legacy/enemies/DissolveEffect.h"
#include "legacy/enemies/EnemyAiming.h"
#include "legacy/enemies/EnemyAnimator.h"
#include "legacy/enemies/EnemyAttacks.h"
#include "legacy/enemies/EnemyMovement.h"
#include "legacy/enemies/EnemyType.h"
#include "legacy/enemies/EnemyVFX.h"
#include "legacy/enemies/FindClosestPlayer.h"
#include "legacy/player/HealthSystem.h"
#include "legacy/rooms/Rooms.h"

namespace Content::Legacy {

namespace {

// A mark tints a walker's visor and arms. The blast reuses the bomber's colour and the spawner
// body the shooter's, so a change here shows there too.
constexpr Color BomberMark = Color::Rgb(0xff5a2a);
constexpr Color ShooterMark = Color::Rgb(0xb45cff);
constexpr Color OrbiterMark = Color::Rgb(0x3ee08f);
constexpr Color EnemyBolt = Color::Rgb(0xff3b6b);

// Returns the renderer so that callers can hang further parts on its Object(); those parts inherit
// `scale`. Every call makes a new material, so tinting one part leaves the others alone.
MeshRenderer& Look(SceneObject& parent, std::string name, std::shared_ptr<Mesh> mesh, Color color, Vector3 at,
                   Vector3 scale = {1, 1, 1}, Color glow = Color::Black()) {
    SceneObject& object = parent.AddChild(std::move(name));
    object.SetLocalPosition(at);
    object.SetLocalScale(scale);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.sharedMaterial = std::make_shared<Material>(color);
    // Black, the default, adds up to 0 and leaves the emission keyword off.
    if (glow.r + glow.g + glow.b > 0) {
        renderer.sharedMaterial->EnableKeyword("_EMISSION");
        renderer.sharedMaterial->SetColor("_EmissionColor", glow);
    }
    return renderer;
}

/// Walk, death (which ends in "SelfDestruct") and, on layer 1, the arms raised to aim or spread.
std::shared_ptr<const AnimatorController> EnemyController() {
    // Built once and shared by all walkers, hence const. Clip paths start below the object with
    // the animator, so "Body" and "Body/Arms" must match the names Walker gives its parts.
    static const auto controller = [] {
        // The clips set Body's position outright, so their resting height of 0.9 has to equal the
        // height at which Walker places it, or the body would jump when animation starts.
        auto stand =
            AnimationClip::Make("Stand", 1).Looping().Move("Body", {{0, {0, 0.9f, 0}}, {1, {0, 0.9f, 0}}}).Done();
        // Two bobs of 0.1 per cycle; the first and last keys are equal so that the loop closes
        // without a jolt.
        auto walk = AnimationClip::Make("Walk", 0.6f)
                        .Looping()
                        .Move("Body", {{0, {0, 0.9f, 0}},
                                       {0.15f, {0, 1.0f, 0}},
                                       {0.3f, {0, 0.9f, 0}},
                                       {0.45f, {0, 1.0f, 0}},
                                       {0.6f, {0, 0.9f, 0}}})
                        .Done();
        // The only clip that does not loop. The body is down after 0.6 seconds and lies still
        // until the event at 1.2, so the whole fall is seen before "SelfDestruct" fires.
        auto die = AnimationClip::Make("Die", 1.2f)
                       .Turn("Body", {{0, {0, 0, 0}}, {0.6f, {-80, 0, 0}}})
                       .Move("Body", {{0, {0, 0.9f, 0}}, {0.6f, {0, 0.35f, 0}}})
                       .Event(1.2f, "SelfDestruct")
                       .Done();
        // Two equal keys hold one pose. How far the arms rise comes from the layer's weight: at
        // 0.5 they stand at about -35 degrees.
        auto raise =
            AnimationClip::Make("Raise", 1).Looping().Turn("Body/Arms", {{0, {-70, 0, 0}}, {1, {-70, 0, 0}}}).Done();
        auto c = AnimatorController::Make();
        c->Float("MoveValue").Bool("IsDead").Float("AnimationSpeed", 1);
        auto& base = c->Layer("Base");
        // MoveValue mixes the two clips: at 0.5 the walk's peak of 1.0 and the stand's 0.9 give a
        // peak of 0.95.
        base.AddState("Locomotion")
            .Blend("MoveValue", 0, stand)
            .Blend("MoveValue", 1, walk)
            .SpeedParameter("AnimationSpeed");
        base.AddState("Dead", die);
        // Death can cut in at any point of the walk, and no transition leads back out of "Dead".
        base.AddTransitionFromAny("Dead", 0.1f).When("IsDead");
        // Weight 0 keeps this layer without effect until the weight is raised, and the mask
        // confines it to the arms, so walking goes on beneath it.
        c->Layer("Arms").Weight(0).Mask({"Body/Arms"}).AddState("Raised", raise);
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

/// The shared body of a walking enemy: a top object, the enemy itself below it, and its animated look.
SceneObject& Walker(SceneObject& root, EnemyType::Type kind, Color mark, int health, float speed) {
    // The meshes are shared by all walkers; colour comes from the material that Look makes for
    // each part.
    static const auto torso = Mesh::Cylinder(0.34f, 0.9f, 14);
    static const auto head = Mesh::Sphere(0.26f, 12);
    static const auto arm = Mesh::Cube({0.12f, 0.12f, 0.55f});
    SceneObject& enemy = root.AddChild("Enemy");
    enemy.SetLayer(Layers::NameToLayer("Enemy"));
    enemy.SetTag("Enemy");
    auto& body = enemy.AddComponent<CharacterController>();
    body.SetHeight(1.8f);
    body.SetRadius(0.4f);
    // Half the height, which puts the capsule's foot at the object's origin: 0.9 - 1.8 / 2 = 0.
    body.SetCenter({0, 0.9f, 0});
    auto& agent = enemy.AddComponent<NavigationAgent>();
    agent.SetSpeed(speed);
    agent.SetRadius(0.45f);
    enemy.AddComponent<HealthSystem>().health = health;
    enemy.AddComponent<EnemyType>().type = kind;
    enemy.AddComponent<FindClosestPlayer>();
    enemy.AddComponent<EnemyMovement>();
    auto& vfx = enemy.AddComponent<EnemyVFX>();
    vfx.explosionDelay = 0.4f;
    SceneObject& hitPoint = enemy.AddChild("HitPoint(Enemy)");
    hitPoint.SetLocalPosition({0, 1.1f, 0});

    SceneObject& animation = enemy.AddChild("Animation");
    auto& animator = animation.AddComponent<Animator>();
    // The clips move the look alone. The enemy object above carries the collider and the agent,
    // and animation must not shift it.
    animator.applyRootMotion = false;
    animator.SetController(EnemyController());
    animation.AddComponent<EnemyAnimator>();
    // Head, visor and arms hang below Body, so they bob and fall with it. At rest the head's
    // centre is at 0.9 + 0.7 = 1.6.
    MeshRenderer& look = Look(animation, "Body", torso, Color::White(), {0, 0.9f, 0});
    Look(look.Object(), "Head", head, Palette::Metal, {0, 0.7f, 0}, {1, 1, 1});
    Look(look.Object(), "Visor", Mesh::Cube({0.34f, 0.08f, 0.1f}), mark, {0, 0.72f, 0.22f}, {1, 1, 1}, mark * 3);
    SceneObject& arms = look.Object().AddChild("Arms");
    arms.SetLocalPosition({0, 0.35f, 0});
    for (float x : {-0.42f, 0.42f}) Look(arms, "Arm", arm, mark, {x, 0, 0.2f});
    vfx.enemyRenderer = look;
    auto& dissolve = enemy.AddComponent<DissolveEffect>();
    // Looks up a component added further up, so the HealthSystem has to be on the enemy by now.
    dissolve.healthSystem = enemy.GetComponent<HealthSystem>();
    dissolve.characterMeshRenderer = look;
    return enemy;
}

/// A shooter's gun and its aim rig.
void ShooterGun(SceneObject& enemy, float fireRate) {
    // Needs an enemy that Walker has finished: the paths and components looked up here must exist,
    // since the results are used directly. Renaming "Animation", "Body" or "Arms" there means
    // changing the paths here.
    SceneObject& animation = *enemy.Find("Animation");
    SceneObject& arms = *enemy.Find("Animation/Body/Arms");
    SceneObject& rigObject = animation.AddChild("Aim Rig");
    rigObject.AddComponent<Rig>().SetWeight(0);
    auto& aiming = rigObject.AddComponent<EnemyAiming>();
    auto& aim = arms.AddComponent<AimConstraint>();
    // The constraint sits on the arms and not below the rig object, so it is handed over
    // explicitly.
    aiming.multiAimConstraints.push_back(aim);
    aiming.healthSystem = enemy.GetComponent<HealthSystem>();
    aiming.findClosestPlayer = enemy.GetComponent<FindClosestPlayer>();
    aiming.animator = animation.GetComponent<Animator>();
    // As a child of the arms the gun turns with them when they are raised or aimed; x = 0.42 lines
    // it up with one arm.
    auto& weapon = Look(arms, "Gun", Mesh::Cube({0.12f, 0.14f, 0.4f}), Palette::Metal, {0.42f, 0.02f, 0.55f});
    auto& dissolve = *enemy.GetComponent<DissolveEffect>();
    dissolve.weaponRenderer = weapon;

    SceneObject& muzzle = weapon.Object().AddChild("Muzzle");
    // The gun's cube reaches 0.2 ahead of its centre, so shots start 0.1 clear of its front.
    muzzle.SetLocalPosition({0, 0, 0.3f});
    auto& gun = muzzle.AddComponent<EnemyProjectileSpawner>();
    gun.vfx_projectile_enemy = EnemyBullet();
    gun.vfx_muzzle_flash_enemy = MuzzleFlash();
    gun.enemyAiming = aiming;
    gun.findClosestPlayer = enemy.GetComponent<FindClosestPlayer>();
    gun.healthSystem = enemy.GetComponent<HealthSystem>();
    gun.enemyType = enemy.GetComponent<EnemyType>();
    gun.fireRate = fireRate;
    gun.damage = 4;
}

}  // namespace

const Template& Blast() {
    static const Template blast("Blast", [](SceneObject& root) {
        auto& fire = root.AddComponent<ParticleSystem>();
        fire.playOnAwake = true;
        fire.burstCount = 40;
        fire.startLifetime = 0.5f;
        fire.startSpeed = 7;
        fire.startSize = 0.6f;
        // Larger than the start size, so the particles swell while they live.
        fire.endSize = 1.6f;
        fire.startColor = BomberMark;
        fire.spread = 180;
        auto& light = root.AddComponent<Light>();
        light.type = Light::Type::Point;
        light.color = BomberMark;
        light.intensity = 3;
        light.range = 6;
    });
    return blast;
}

const Template& EnemyBullet() {
    static const Template bullet("Enemy Bullet", [](SceneObject& root) {
        // A glowing shot that cast a shadow would look like a solid ball.
        Look(root, "Glow", Mesh::Sphere(0.12f, 8), EnemyBolt, {0, 0, 0}, {1, 1, 1}, EnemyBolt * 4).castShadows = false;
        auto& mover = root.AddComponent<EnemyProjectileMover>();
        mover.speed = 14;
        mover.range = 20;
        mover.vfx_projectile_hit = HitSpark();
        mover.muzzleParticles = MuzzleFlash();
        auto& trail = root.AddComponent<TrailRenderer>();
        trail.time = 0.08f;
        trail.startWidth = 0.14f;
        trail.startColor = EnemyBolt;
        // The same hue with no alpha, so the tail fades out without changing colour.
        trail.endColor = EnemyBolt.WithAlpha(0);
    });
    return bullet;
}

const Template& Bomber() {
    static const Template bomber("Bomber", [](SceneObject& root) {
        // The quickest and frailest walker: 30 health at speed 5.5, against the shooters' 45 at
        // 3.5 or 4.5. It gets no gun; its damage is set on the explosion.
        SceneObject& enemy = Walker(root, EnemyType::Type::Bomber, BomberMark, 30, 5.5f);
        auto& blast = enemy.AddComponent<EnemyExplosionAttack>();
        blast.explosionEffect = Blast();
        blast.damage = 25;
        // The rig is given no constraint here and starts at weight 0.
        enemy.Find("Animation")->AddChild("Arms Rig").AddComponent<Rig>().SetWeight(0);
    });
    return bomber;
}

const Template& ShooterOne() {
    static const Template shooter("Shooter", [](SceneObject& root) {
        SceneObject& enemy = Walker(root, EnemyType::Type::Shooter_I, ShooterMark, 45, 3.5f);
        ShooterGun(enemy, 1.2f);
    });
    return shooter;
}

const Template& ShooterTwo() {
    static const Template shooter("Circling Shooter", [](SceneObject& root) {
        // Apart from its name, this shooter differs from ShooterOne in kind, colour, speed and
        // fire rate. Changes to the gun itself belong in ShooterGun, where they reach both.
        SceneObject& enemy = Walker(root, EnemyType::Type::Shooter_II, OrbiterMark, 45, 4.5f);
        ShooterGun(enemy, 1.0f);
    });
    return shooter;
}

// Returned by value and not kept in a static, which would hold on to the first caller's list for
// good. The builder captures its own copy of `enemies`, so it does not depend on the argument's
// lifetime.
Template Pod(std::vector<Template> enemies) {
    return Template("Pod", [enemies](SceneObject& root) {
        Look(root, "Shell", Mesh::Sphere(0.35f, 12), Palette::Metal, {0, 0, 0}, {1, 1, 1}, Palette::Teal * 2);
        auto& trail = root.AddComponent<TrailRenderer>();
        trail.time = 0.4f;
        trail.startWidth = 0.3f;
        trail.startColor = Palette::Teal;
        trail.endColor = Palette::Teal.WithAlpha(0);
        auto& pod = root.AddComponent<EnemySpawner>();
        pod.enemies = enemies;
        pod.spawnDelay = 1;
    });
}

// `halfWidth` must exceed 2, half the gap, or no wall is left beside the doorway. The hinge pivot
// is returned, not the panel, because turning the pivot is what swings the door.
SceneObject& Door(Scene& scene, float z, float halfWidth, Hinge hinge) {
    // A cross wall with a doorway in the middle; the door turns about its hinge post.
    constexpr float Gap = 4;
    // With a halfWidth of 10 each side wall is 8 wide and centred 6 from the middle, so it covers
    // 2 to 10 and leaves -2 to 2 open.
    const float side = halfWidth - Gap / 2;
    for (float x : {-(Gap / 2 + side / 2), Gap / 2 + side / 2}) Wall(scene, {x, 1.5f, z}, {side, 3, 0.6f});
    const float post = hinge == Hinge::Left ? -1.0f : 1.0f;
    SceneObject& pivot = scene.AddObject("Door");
    // The door starts open. A left-hung panel reaches from its hinge toward +x and a right-hung
    // one toward -x, so the same angle swings them to opposite sides of their walls.
    pivot.SetLocalPose({post * Gap / 2, 0, z}, Math::Euler(0, DoorAngles::Open, 0));
    SceneObject& panel = pivot.AddChild("Panel");
    panel.SetLayer(Layers::NameToLayer("Environment"));
    // Cancels the hinge's offset, so a closed panel is centred in the gap. At 3.9 wide it clears
    // each edge by 0.05, and 1.4 is half its height, which rests it on the floor.
    panel.SetLocalPosition({-post * Gap / 2, 1.4f, 0});
    panel.SetLocalScale({Gap - 0.1f, 2.8f, 0.3f});
    panel.AddComponent<BoxCollider>();
    auto& look = panel.AddComponent<MeshRenderer>();
    look.mesh = Mesh::Cube();
    look.sharedMaterial = std::make_shared<Material>(Palette::Accent * 0.6f);
    look.sharedMaterial->EnableKeyword("_EMISSION");
    look.sharedMaterial->SetColor("_EmissionColor", Palette::Accent * 0.4f);
    return pivot;
}

SceneObject& Room(Scene& scene, std::string name, float entryZ, float exitZ, float halfWidth) {
    // The room takes the midpoint of its doors' hinges: hung on opposite posts, they put it in the middle of the
    // corridor. Both open away from the room.
    SceneObject& entry = Door(scene, entryZ, halfWidth, Hinge::Left);
    SceneObject& exit = Door(scene, exitZ, halfWidth, Hinge::Right);
    SceneObject& room = scene.AddObject(std::move(name));
    // A trigger reports what enters it without blocking the way.
    room.AddComponent<SphereCollider>().SetIsTrigger(true);
    auto& trigger = room.AddComponent<DoorTrigger>();
    trigger.entryDoor = entry;
    trigger.exitDoor = exit;
    // Doors at z = 10 and z = 30 put the room at 20, and their hinges at x = -2 and x = 2 average
    // 0. Whatever is added below the room is placed relative to this point.
    room.SetLocalPosition({0, 0, (entryZ + exitZ) / 2});
    return room;
}

void Emitter(SceneObject& room, Vector3 at, std::vector<Template> enemies, int slots) {
    SceneObject& stand = room.AddChild("Emitter");
    stand.SetLocalPosition(at);
    Look(stand, "Plinth", Mesh::Cylinder(0.9f, 0.4f, 20), Palette::Metal, {0, 0.2f, 0});
    SceneObject& base = stand.AddChild("Base");
    base.SetLocalPosition({0, 0.6f, 0});
    // A separate child, so that it can turn while the plinth stays still. The blade's underside is
    // at 0.54, which clears the plinth's top at 0.4.
    SceneObject& rotor = base.AddChild("Rotor");
    Look(rotor, "Blade", Mesh::Cube({1.6f, 0.12f, 0.3f}), Palette::Teal, {0, 0, 0}, {1, 1, 1}, Palette::Teal * 1.5f);
    auto& emitter = rotor.AddComponent<EnemySpawnerSpawner>();
    emitter.spawnRate = 3;
    emitter.enemySpawnLimit = slots;
    // The emitter receives a pod template that carries the enemies, not the enemies themselves.
    emitter.enemySpawner = Pod(std::move(enemies));
}

void SpawnerBody(SceneObject& room, Vector3 at) {
    SceneObject& group = room.AddChild("Spawner");
    group.SetLocalPosition(at);
    // The swirl is a sibling of Body, so changes to Body's own subtree do not reach it.
    auto& swirl = group.AddChild("Swirl").AddComponent<ParticleSystem>();
    // Tips the local z axis to point straight up.
    swirl.Object().SetLocalRotation(Math::Euler(-90, 0, 0));
    swirl.playOnAwake = true;
    swirl.looping = true;
    swirl.rateOverTime = 20;
    // No burst, just the steady rate: 20 a second living one second each keeps about 20 in the
    // air.
    swirl.burstCount = 0;
    swirl.startLifetime = 1;
    swirl.startSpeed = 1.5f;
    swirl.startSize = 0.3f;
    swirl.startColor = ShooterMark;
    swirl.spread = 30;

    SceneObject& body = group.AddChild("Body");
    body.SetLayer(Layers::NameToLayer("Enemy"));
    body.SetTag("Enemy");
    // With its centre at 1.2 the box stands on the floor and encloses the core, with 0.1 to spare
    // at each side and 0.2 on top.
    body.AddComponent<BoxCollider>().SetSize({1.4f, 2.4f, 1.4f});
    body.GetComponent<BoxCollider>()->SetCenter({0, 1.2f, 0});
    body.AddComponent<HealthSystem>().health = 120;
    // Counts as a building, like the turret, and gets neither a navigation agent nor a character
    // controller.
    body.AddComponent<EnemyType>().type = EnemyType::Type::Building;
    auto& vfx = body.AddComponent<EnemyVFX>();
    vfx.explosionDelay = 0.3f;
    vfx.enemyRenderer = Look(body, "Core", Mesh::Cube({1.2f, 2.2f, 1.2f}), ShooterMark * 0.6f, {0, 1.1f, 0});
    body.AddChild("HitPoint(Enemy)").SetLocalPosition({0, 1.2f, 0});
    body.AddComponent<EnemySpawnerBody>();
}

void Turret(SceneObject& room, Vector3 at) {
    SceneObject& stand = room.AddChild("Turret Stand");
    stand.SetLocalPosition(at);
    SceneObject& turret = stand.AddChild("Turret");
    turret.SetLayer(Layers::NameToLayer("Enemy"));
    turret.SetTag("Enemy");
    auto& box = turret.AddComponent<BoxCollider>();
    box.SetSize({1.4f, 1.8f, 1.4f});
    box.SetCenter({0, 0.9f, 0});
    turret.AddComponent<HealthSystem>().health = 90;
    turret.AddComponent<EnemyType>().type = EnemyType::Type::Building;
    auto& vfx = turret.AddComponent<EnemyVFX>();
    vfx.explosionDelay = 0.3f;
    vfx.enemyRenderer = Look(turret, "Base", Mesh::Cylinder(0.7f, 1.2f, 16), Palette::Metal, {0, 0.6f, 0});
    turret.AddComponent<TurretEnemy>();
    turret.AddChild("HitPoint(Enemy)").SetLocalPosition({0, 1.3f, 0});

    SceneObject& head = turret.AddChild("Head");
    head.SetLocalPosition({0, 1.5f, 0});
    // The search for a player sits on the head here, whereas a walker has it on the enemy object,
    // so the gun below must fetch it from the head.
    head.AddComponent<FindClosestPlayer>();
    Look(head, "Dome", Mesh::Sphere(0.5f, 14), Palette::Danger * 0.8f, {0, 0, 0});
    auto& barrel = Look(head, "Barrel", Mesh::Cube({0.16f, 0.16f, 0.9f}), Palette::Metal, {0, 0, 0.6f});
    SceneObject& muzzle = barrel.Object().AddChild("Muzzle");
    // The barrel is 0.9 long, so its front is 0.45 from its centre and the muzzle stands 0.05
    // beyond it.
    muzzle.SetLocalPosition({0, 0, 0.5f});

    // A child of the head, so the capsule turns with it. Its own layer keeps it apart from the
    // turret's solid box on "Enemy".
    SceneObject& beam = head.AddChild("Beam");
    beam.SetLayer(Layers::NameToLayer("Aim"));
    auto& capsule = beam.AddComponent<CapsuleCollider>();
    capsule.SetIsTrigger(true);
    capsule.SetDirection(2);
    capsule.SetRadius(0.6f);
    auto& check = beam.AddComponent<CanEnemyShootAtTarget>();
    check.aimRange = 20;
    check.aimCapsuleCollider = capsule;

    // Wired after the parts it refers to exist. Unlike a shooter's gun it gets a rotation speed
    // and the beam's check in place of an EnemyAiming.
    auto& gun = muzzle.AddComponent<EnemyProjectileSpawner>();
    gun.rotationSpeed = 45;
    gun.vfx_projectile_enemy = EnemyBullet();
    gun.vfx_muzzle_flash_enemy = MuzzleFlash();
    gun.findClosestPlayer = head.GetComponent<FindClosestPlayer>();
    gun.healthSystem = turret.GetComponent<HealthSystem>();
    gun.canEnemyAimAtTarget = check;
    gun.fireRate = 1.5f;
    gun.damage = 5;
    gun.enemyType = turret.GetComponent<EnemyType>();
}

// Paints the clip pixel by pixel on the first call. Later calls return the same object, so a
// change made through one pointer shows for all holders.
std::shared_ptr<VideoClip> DashClip() {
    static const auto clip = [] {
        auto made = std::make_shared<VideoClip>();
        made->frameRate = 12;
        // 24 frames at 12 a second last two seconds.
        constexpr int width = 160, height = 90, frames = 24;
        for (int f = 0; f < frames; ++f) {
            auto picture = std::make_shared<Texture>(width, height);
            const float t = static_cast<float>(f) / frames;
            // A runner crossing the frame, who bursts forward in the middle third with a streak behind.
            const float x = t < 0.33f ? 20 + t * 60 : (t < 0.5f ? 40 + (t - 0.33f) * 480 : 122 + (t - 0.5f) * 30);
            // True for frames 8 to 11. In them the runner moves 480 / 24 = 20 pixels a frame,
            // against 2.5 before and 1.25 after; the offsets 40 and 122 make the three stretches
            // of x join up almost seamlessly.
            const bool dashing = t >= 0.33f && t < 0.5f;
            for (int y = 0; y < height; ++y)
                for (int px = 0; px < width; ++px) {
                    // Four bytes a pixel, row after row: px = 10 in row 1 starts at (160 + 10) * 4
                    // = 680.
                    std::uint8_t* p = &picture->pixels[(static_cast<std::size_t>(y) * width + px) * 4];
                    const float dx = static_cast<float>(px) - x, dy = static_cast<float>(y) - 45;
                    // A disc of radius 8, compared by squares to spare a root.
                    const bool body = dx * dx + dy * dy < 64;
                    const bool streak = dashing && dx < 0 && dx > -50 && dy * dy < 9;
                    const bool key = y > 6 && y < 18 && px > 50 && px < 110;  // rows count from the bottom
                    // Background first, then each shape over the one before, so the order decides
                    // what is on top: the body covers the streak's near end. The key lights up
                    // while the dash lasts.
                    std::uint8_t r = 22, g = 28, b = 44;
                    if (y == 32) r = g = b = 80;
                    if (streak) r = 255, g = 211, b = 90;
                    if (body) r = 61, g = 123, b = 217;
                    if (key) r = g = b = dashing ? 255 : 120;
                    p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
                }
            made->frames.push_back(std::move(picture));
        }
        return made;
    }();
    return clip;
}

}  // namespace Content::Legacy
