/*
 * Describes the shots, their effects and the weapon modes that fire them. Each template is a
 * static made on the first call and returned by reference, so all callers work with the same one.
 * The projectile recipes fetch the effect templates they leave behind, and the mode lists then
 * join a projectile to its damage, speed, hit layers and muzzle effects. The player's modes take
 * the handles that the muzzle builder returns, so the muzzle has to be built first.
 */
#include "content/weapons/Weapons.h"

#include "characters/weapons/Projectiles.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderers.h"

namespace Content::Weapons {

namespace {

constexpr Color Tracer = Color::Rgb(0xffd35a);
constexpr Color Flame = Color::Rgb(0xff7a1a);
constexpr Color Ember = Color::Rgb(0xff3d1f);
constexpr Color Smoke = Color::Rgb(0x3a3f4a);
constexpr Color Ash = Color::Rgb(0x6b6258);
constexpr Color Blood = Color::Rgb(0xc8323c);

/// A glowing slug stretched along its flight.
void Slug(SceneObject& root, Color colour, float radius, float length) {
    SceneObject& core = root.AddChild("Core");
    // The sphere is 1 across, so the scale is the finished size: the bullet's 0.06 and 0.45 give a
    // core 0.12 thick and 0.45 long, with z as the line of flight.
    core.SetLocalScale({radius * 2, radius * 2, length});
    auto& renderer = core.AddComponent<MeshRenderer>();
    renderer.mesh = Mesh::Sphere(0.5f, 8);
    renderer.castShadows = false;
    // A material of its own for each slug, so the emission set below reaches no other object.
    auto material = std::make_shared<Material>(colour);
    material->unlit = true;
    material->EnableKeyword("_EMISSION");
    material->SetColor("_EmissionColor", colour * 3.0f);
    renderer.sharedMaterial = material;
    auto& trail = root.AddComponent<TrailRenderer>();
    trail.time = 0.12f;
    trail.startWidth = radius * 1.6f;
    trail.startColor = colour;
    // Ends in the same colour with no alpha, so the trail thins out without changing hue.
    trail.endColor = colour.WithAlpha(0);
    trail.minVertexDistance = 0.05f;
}

// Fills in the settings the effects have in common and returns the system, so that a caller can
// add gravity, an end size or a steady rate. Additive blending can only brighten what lies behind,
// so the smoke, dust and blood pass false to keep their darker colours.
ParticleSystem& Burst(SceneObject& object, int count, float lifetime, float speed, float size, Color from, Color to,
                      float spread, bool additive = true) {
    auto& p = object.AddComponent<ParticleSystem>();
    p.playOnAwake = true;
    p.burstCount = count;
    p.startLifetime = lifetime;
    p.startSpeed = speed;
    p.startSize = size;
    p.startColor = from;
    p.endColor = to;
    p.spread = spread;
    p.additive = additive;
    return p;
}

}  // namespace

const Template& Bullet() {
    static const Template bullet("Bullet", [](SceneObject& root) {
        auto& shot = root.AddComponent<Pooling::Projectiles::NormalProjectile>();
        shot.projectileForce = 60;
        shot.moveDistance = 40;
        // Asking through the functions makes each effect on demand, whichever template is wanted
        // first.
        shot.impactEffectTemplate = Impact();
        shot.impactOnOpponentEffectTemplate = ImpactOnOpponent();
        Slug(root, Tracer, 0.06f, 0.45f);
    });
    return bullet;
}

const Template& Shell() {
    static const Template shell("Shell", [](SceneObject& root) {
        auto& shot = root.AddComponent<Pooling::Projectiles::ExplodingProjectile>();
        shot.projectileForce = 120;
        shot.moveDistance = 30;
        shot.explosionRadius = ShellRadius;
        shot.explosionEffectTemplate = Explosion();
        Slug(root, Flame, 0.16f, 0.5f);
        // Has to follow Slug, which adds the trail; the shell's lasts about twice as long as the
        // bullet's 0.12.
        root.GetComponent<TrailRenderer>()->time = 0.25f;
        // Sparks thrown back along the flight.
        auto& sparks = Burst(root.AddChild("Sparks"), 0, 0.25f, 1.5f, 0.14f, Flame, Ember.WithAlpha(0), 40);
        // The burst count above is 0, so the sparks come from this rate alone, and looping keeps
        // them coming for as long as the shell flies.
        sparks.rateOverTime = 40;
        sparks.looping = true;
        // Half a turn about y points the emitter backwards.
        sparks.Object().SetLocalRotation(Math::Euler(0, 180, 0));
    });
    return shell;
}

const Template& Impact() {
    static const Template impact("Impact", [](SceneObject& root) {
        Burst(root, 10, 0.25f, 5, 0.12f, Tracer, Flame.WithAlpha(0), 55).gravity = {0, -9.81f, 0};
        // Each burst adds its own particle system, so the second one goes on a child object and
        // keeps separate settings.
        Burst(root.AddChild("Dust"), 5, 0.5f, 1.2f, 0.35f, Smoke.WithAlpha(0.7f), Smoke.WithAlpha(0), 40, false)
            .endSize = 2.5f;
    });
    return impact;
}

const Template& ImpactOnOpponent() {
    static const Template impact("Impact On Opponent", [](SceneObject& root) {
        Burst(root, 12, 0.3f, 4, 0.16f, Blood, Blood.WithAlpha(0), 50, false).gravity = {0, -9.81f, 0};
        Burst(root.AddChild("Flash"), 4, 0.08f, 0.5f, 0.5f, Tracer, Tracer.WithAlpha(0), 180).endSize = 1.5f;
    });
    return impact;
}

const Template& Explosion() {
    static const Template explosion("Explosion", [](SceneObject& root) {
        // The layers end at different times: the core at 0.35, this fire at 0.45, the sparks at
        // 0.7 and the smoke at 1.4, so smoke is the last thing left in the air.
        Burst(root, 40, 0.45f, 7, 0.7f, Flame, Ember.WithAlpha(0), 180).endSize = 2;
        Burst(root.AddChild("Core"), 8, 0.35f, 0.6f, 2.4f, Color{1, 0.95f, 0.7f, 1}, Flame.WithAlpha(0), 180).endSize =
            0.6f;
        auto& smoke =
            Burst(root.AddChild("Smoke"), 18, 1.4f, 2.2f, 0.3f, Ash.WithAlpha(0.5f), Ash.WithAlpha(0), 180, false);
        smoke.endSize = 9;  // rising from under the fire
        // Pulls upwards, unlike the sparks' gravity, so the smoke climbs as it spreads.
        smoke.gravity = {0, 1.2f, 0};
        Burst(root.AddChild("Sparks"), 24, 0.7f, 11, 0.1f, Tracer, Flame.WithAlpha(0), 180).gravity = {0, -9.81f, 0};
    });
    return explosion;
}

Muzzle MuzzleEffects(SceneObject& muzzle) {
    Muzzle m;
    SceneObject& lightObject = muzzle.AddChild("Muzzle Light");
    auto& light = lightObject.AddComponent<Light>();
    light.type = Light::Type::Point;
    light.color = Tracer;
    light.intensity = 1.6f;
    light.range = 4;
    // The light has an object of its own, so switching it off leaves the flares beside it active.
    lightObject.SetActive(false);
    m.light = &light;
    auto& flare = Burst(muzzle.AddChild("Muzzle Flare"), 7, 0.07f, 5, 0.2f, Tracer, Flame.WithAlpha(0), 18);
    // Burst turns this on for every system; left on, the flare would go off as soon as the gun
    // appeared instead of with a shot.
    flare.playOnAwake = false;
    m.flare = &flare;
    auto& big = Burst(muzzle.AddChild("Shell Flare"), 16, 0.14f, 6, 0.35f, Flame, Ember.WithAlpha(0), 30);
    big.playOnAwake = false;
    m.bigFlare = &big;
    return m;
}

std::vector<Character::WeaponModeConfig> PlayerWeaponModes(const Muzzle& muzzle, LayerMask hits) {
    using Character::WeaponType;
    std::vector<Character::WeaponModeConfig> modes;
    // The two modes differ in nothing but type and rate. At 10 damage a shot, 3 shots a second
    // make 30 and 10 make 100.
    for (auto [type, rate] : {std::pair{WeaponType::Pistol, 3.0f}, std::pair{WeaponType::Smg, 10.0f}}) {
        Character::WeaponModeConfig c;
        c.weaponType = type;
        c.projectileTemplate = Bullet();
        c.fireRatePerSecond = rate;
        c.projectileDamage = ShotDamage;
        c.projectileSpeed = ShotSpeed;
        c.collisionLayerMask = hits;
        c.muzzleLight = muzzle.light;
        c.muzzleFlare = muzzle.flare;
        modes.push_back(c);
    }
    Character::WeaponModeConfig shell;
    shell.weaponType = WeaponType::Explosive;
    shell.projectileTemplate = Shell();
    shell.fireRatePerSecond = 1;
    shell.projectileDamage = ShellDamage;
    shell.projectileSpeed = 22;
    shell.collisionLayerMask = hits;
    shell.muzzleLight = muzzle.light;
    // Shares the light with the other modes but has the larger flare to itself.
    shell.muzzleFlare = muzzle.bigFlare;
    modes.push_back(shell);
    return modes;
}

std::vector<Character::WeaponModeConfig> MeleeWeaponModes(LayerMask hits) {
    // Type, fire rate and muzzle effects are not set here, so the config's own defaults stand for
    // them.
    Character::WeaponModeConfig c;
    c.projectileTemplate = Bullet();
    c.projectileDamage = ShotDamage;
    c.projectileSpeed = ShotSpeed;
    c.collisionLayerMask = hits;
    return {c};
}

}  // namespace Content::Weapons
