/*
 * Checks the glow, trail, muzzle and screen effects of humanoid and non-humanoid characters
 * through the state they leave in materials, lights and post-processing volumes. VfxRig gives a
 * host and a client one player each, so a test can compare the player's own device, whose screen
 * reacts, with the other device, which shows only the character's look. Effects are started by
 * events, weapon calls or health requests, then sampled a few frames at a time. A frame is 1/60 s,
 * and the timing checks depend on that.
 */
#include "characters/presentation/CharacterVFX.h"

#include <gtest/gtest.h>

#include "characters/health/LevelRig.h"
#include "characters/hub/CharacterAbilityPoints.h"
#include "core/audio/AudioManager.h"
#include "engine/render/Effects.h"

using Character::CharacterAbilityPoints;
using Character::CharacterBasic;
using Character::CharacterVFX;
using Character::CharacterVFXNonHumanoid;
using Character::HealthSystem;
using Character::WeaponSelector;
using Character::WeaponType;
using Pooling::Spawners::ProjectileSpawner;

namespace {

/// A gunner with the look of a humanoid: body, gun, a dash trail, and a muzzle light and flare.
Template Humanoid() {
    // Static, so registering it with the network and instantiating it refer to the same template.
    // Gunner builds first, because the lines below rely on its WeaponSelector and its "Body"
    // child.
    static Template humanoid("Humanoid", [](SceneObject& root) {
        LevelRig::Gunner().Build(root);
        root.AddComponent<CharacterAbilityPoints>();
        auto& light = root.AddChild("Muzzle light").AddComponent<Light>();
        light.type = Light::Type::Point;
        // Starts switched off, so that a light found on after a shot was lit by the shot.
        light.Object().SetActive(false);
        auto& flare = root.AddChild("Muzzle flare").AddComponent<ParticleSystem>();
        // All weapon modes share one light and one flare, so a test may keep the config of one
        // mode and still see the shots of another.
        for (auto& mode : root.GetComponent<WeaponSelector>()->weaponModesConfig) {
            mode.muzzleLight = &light;
            mode.muzzleFlare = &flare;
        }
        auto& vfx = root.AddComponent<CharacterVFX>();
        vfx.characterSkinnedMeshRenderer = root.Find("Body")->GetComponent<SkinnedMeshRenderer>();
        vfx.pistolMeshRenderer = &root.AddChild("Pistol").AddComponent<MeshRenderer>();
        vfx.dashTrailRenderers = {&root.AddChild("Trail").AddComponent<TrailRenderer>()};
    });
    return humanoid;
}

/// A host and a client in the level, each device with a volume of the four screen effects, and a
/// humanoid player for each.
struct VfxRig : LevelRig {
    TestApp& host;
    TestApp& client;
    NetworkedObjectId hostPlayer = 0;
    NetworkedObjectId clientPlayer = 0;

    // Members are initialised in the order they are declared: Host(1) creates both apps, and only
    // then can apps[1] be bound.
    VfxRig() : host(Host(1)), client(*apps[1]) {
        for (auto& t : apps)
            t->In([&] {
                // Each device needs the template registered and its volume in place before the
                // first spawn, since the client builds its copy from its own list and a player's
                // effects look for the volume when they start.
                NetworkController::Instance()->networkTemplates.push_back(Humanoid());
                auto& profile = *(*t)->ActiveScene().AddObject("Volume").AddComponent<PostProcessVolume>().profile;
                profile.Add<Bloom>();
                profile.Add<ChromaticAberration>();
                profile.Add<LensDistortion>();
                profile.Add<Vignette>();
            });
        hostPlayer = Spawn(0, {0, 0, 20});
        clientPlayer = Spawn(1, {0, 0, -20});
    }

    NetworkedObjectId Spawn(ClientId owner, Vector3 at) {
        NetworkedObjectId id = 0;
        host.In([&] {
            SceneObject& o = Instantiate(Humanoid(), at, Math::Identity);
            o.GetComponent<NetworkedObject>()->SpawnAsPlayerObject(owner, false);
            id = o.GetComponent<NetworkedObject>()->Id();
        });
        // Half a second lets the spawn reach the client and lets the flash at the start of the
        // effects die away, so tests begin with dark materials.
        RunFor(0.5);
        return id;
    }

    static PostProcessProfile& Profile(TestApp& t) {
        PostProcessProfile* profile = nullptr;
        // The search has to run inside In to look through that device's scene. The pointer stays
        // valid after the block because the volume in the scene holds the profile.
        t.In([&] { profile = FindObjectOfType<PostProcessVolume>()->profile.get(); });
        return *profile;
    }
    static float Aberration(TestApp& t) { return Profile(t).Resolve<ChromaticAberration>()->intensity.value; }
    static float Distortion(TestApp& t) { return Profile(t).Resolve<LensDistortion>()->intensity.value; }
    static float VignetteIntensity(TestApp& t) { return Profile(t).Resolve<Vignette>()->intensity.value; }

    static Material& Body(TestApp& t, NetworkedObjectId id) {
        // Takes the first of the materials that the effect component itself drives, so it reads
        // the instance that glows.
        return *Find<CharacterVFX>(t, id)->CharacterMaterials()[0];
    }
    static Material& Gun(TestApp& t, NetworkedObjectId id) {
        return Find<CharacterVFX>(t, id)->pistolMeshRenderer->Material();
    }
    static TrailRenderer& Trail(TestApp& t, NetworkedObjectId id) {
        return *Find<CharacterVFX>(t, id)->dashTrailRenderers[0];
    }
};

bool Glows(const Material& m) { return m.IsKeywordEnabled("_EMISSION"); }
Color Emission(const Material& m) { return m.GetColor("_EmissionColor"); }

// Compares with a tolerance, since emission colours are products of floats.
void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

}  // namespace

// The constructor has already waited out the starting flash, so this test acts on nothing and
// reads the resting state of both characters on both devices.
TEST(CharacterVFX, StartsDarkAfterOneFlashAndSetsUpOnlyTheOwnPlayersScreen) {
    VfxRig rig;
    for (TestApp* t : {&rig.host, &rig.client})
        for (auto id : {rig.hostPlayer, rig.clientPlayer}) {
            EXPECT_FALSE(Glows(VfxRig::Body(*t, id)));
            EXPECT_FALSE(Glows(VfxRig::Gun(*t, id)));
            EXPECT_FALSE(VfxRig::Trail(*t, id).emitting);
        }
    for (TestApp* t : {&rig.host, &rig.client}) {
        auto& profile = VfxRig::Profile(*t);
        // A volume setting takes effect only while its override is on, so the flags matter as much
        // as the values.
        EXPECT_TRUE(profile.Resolve<ChromaticAberration>()->intensity.overrideState);
        EXPECT_TRUE(profile.Resolve<LensDistortion>()->intensity.overrideState);
        EXPECT_TRUE(profile.Resolve<Bloom>()->intensity.overrideState);
        EXPECT_EQ(profile.Resolve<Vignette>()->color.value, (Color{1, 0, 0, 1}));
        EXPECT_TRUE(profile.Resolve<Vignette>()->color.overrideState);
    }
}

TEST(CharacterVFX, ADashGlowsAndTrailsEverywhereButPulsesOnlyItsOwnersScreen) {
    VfxRig rig;
    rig.host.In([&] {
        SceneObject& o = rig.host->ActiveScene().AddObject("AudioManager");
        // Kept inactive while the sources and sound data are filled in; activating it at the end
        // lets the manager start with everything set. It exists on the host alone, which is why
        // the sound is checked there.
        o.SetActive(false);
        auto& audio = o.AddComponent<Managers::AudioManager>();
        audio.sfxSource = &o.AddChild("Sfx").AddComponent<AudioSource>();
        auto clip = std::make_shared<AudioClip>();
        clip->samples.assign(4800, 3277);
        audio.musicSource = &o.AddChild("Music").AddComponent<AudioSource>();
        audio.soundData = {std::make_shared<Managers::SoundData>(Managers::SoundType::Dash, std::vector{clip}),
                           std::make_shared<Managers::SoundData>(Managers::SoundType::Level1Music, std::vector{clip})};
        o.SetActive(true);
    });
    // The client's player dashes; the host sees it as a remote dash.
    for (TestApp* t : {&rig.client, &rig.host})
        t->In([&] { VfxRig::Find<CharacterBasic>(*t, rig.clientPlayer)->OnDashStart.Raise(); });
    for (TestApp* t : {&rig.client, &rig.host}) {
        Material& body = VfxRig::Body(*t, rig.clientPlayer);
        EXPECT_TRUE(Glows(body));
        // The dash colour is a base colour times 5: green 4.6078434 / 5 = 0.9215687. The automatic
        // gun uses the same hue times 8, 0.9215687 * 8 = 7.372549.
        ExpectColor(Emission(body), {5, 4.6078434f, 0.078431375f, 5});
        EXPECT_TRUE(VfxRig::Trail(*t, rig.clientPlayer).emitting);
    }
    // The dash sounds from the character itself.
    EXPECT_EQ(VfxRig::Find<AudioSource>(rig.host, rig.clientPlayer)->PlayingOneShots(), 1);
    // Each leg lasts the dash's 0.2 s.
    rig.RunFor(0.2);
    EXPECT_NEAR(VfxRig::Aberration(rig.client), 1, 0.01f);
    EXPECT_NEAR(VfxRig::Distortion(rig.client), -0.4f, 0.01f);
    EXPECT_EQ(VfxRig::Aberration(rig.host), 0);
    EXPECT_EQ(VfxRig::Distortion(rig.host), 0);
    // The way back needs another 0.2 s; the extra 0.02 s is a little more than one frame, so the
    // last step has run before zero is compared exactly.
    rig.RunFor(0.22);
    EXPECT_EQ(VfxRig::Aberration(rig.client), 0);
    EXPECT_EQ(VfxRig::Distortion(rig.client), 0);

    for (TestApp* t : {&rig.client, &rig.host}) {
        t->In([&] { VfxRig::Find<CharacterBasic>(*t, rig.clientPlayer)->OnDashEnd.Raise(); });
        EXPECT_FALSE(Glows(VfxRig::Body(*t, rig.clientPlayer)));
        EXPECT_FALSE(VfxRig::Trail(*t, rig.clientPlayer).emitting);
    }

    // Switched off, it no longer hears the dash.
    TestApp& host = rig.host;
    host.In([&] {
        VfxRig::Find<CharacterVFX>(host, rig.clientPlayer)->SetEnabled(false);
        // Raised directly after disabling and in the same block; the component has to drop its
        // subscription at once, not on a later frame.
        VfxRig::Find<CharacterBasic>(host, rig.clientPlayer)->OnDashStart.Raise();
    });
    EXPECT_FALSE(Glows(VfxRig::Body(host, rig.clientPlayer)));
    EXPECT_FALSE(VfxRig::Trail(host, rig.clientPlayer).emitting);
}

TEST(CharacterVFX, AHitFlashesWhiteAndTheFirstFlashEndsAfterItsOwnTime) {
    VfxRig rig;
    TestApp& host = rig.host;
    // Pointers and references are fetched once and used for the whole test; they point into
    // objects of the host's scene, which the rig keeps alive.
    HealthSystem* health = VfxRig::Health(host, rig.hostPlayer);
    Material& body = VfxRig::Body(host, rig.hostPlayer);
    auto hit = [&] {
        host.In([&] { health->RequestTakeDamageServerRpc(10, Vector3(0, 0, 1), 5.0f, WeaponType::Pistol); });
    };
    hit();
    EXPECT_TRUE(Glows(body));
    ExpectColor(Emission(body), Color::White());
    // Two frames are 0.033 s, so the second hit lands while the first flash is still lit.
    host.Frames(2);
    hit();
    host.Frames(1);
    EXPECT_TRUE(Glows(body));
    // 0.083 s after the first hit, 0.05 s after the second: the first flash's end has put both out.
    host.Frames(2);
    EXPECT_FALSE(Glows(body));

    // The red vignette rises to 0.6 and is gone within 0.2 s of the last hit.
    host.Frames(1);
    // Four frames, or 0.067 s, have passed since the second hit, so the vignette is well up. Ten
    // more make 0.233 s, beyond its whole duration.
    EXPECT_GT(VfxRig::VignetteIntensity(host), 0.3f);
    EXPECT_LE(VfxRig::VignetteIntensity(host), 0.6f + 1e-4f);
    host.Frames(10);
    EXPECT_EQ(VfxRig::VignetteIntensity(host), 0);
    // The other device sees the hits without a screen effect of its own.
    rig.RunFor(0.5);
    EXPECT_EQ(VfxRig::VignetteIntensity(rig.client), 0);
}

TEST(CharacterVFX, DeathGreysTheBodyAndReviveGlowsForTheInvincibilityTime) {
    VfxRig rig;
    TestApp& host = rig.host;
    HealthSystem* health = VfxRig::Health(host, rig.clientPlayer);
    // Uses On rather than In, because the grey has to be seen on the client too and the death must
    // first get there.
    rig.On(host, [&] { health->RequestTakeDamageServerRpc(999, Vector3(0, 0, 1), 5.0f, WeaponType::Pistol); });
    for (TestApp* t : {&rig.host, &rig.client})
        EXPECT_EQ(VfxRig::Body(*t, rig.clientPlayer).GetColor(), (Color{0.5f, 0.5f, 0.5f, 1}));

    host.In([&] { health->RequestReviveServerRpc(0.5f); });
    Material& body = VfxRig::Body(host, rig.clientPlayer);
    EXPECT_EQ(body.GetColor(), Color::White());
    EXPECT_TRUE(Glows(body));
    // White times 5, unlike the hit flash, which is plain white.
    ExpectColor(Emission(body), {5, 5, 5, 5});
    // Sampled at 1.9 s and again at 2.1 s, so the glow has to end around two seconds after the
    // revive. The client's colour is read only now, as the revive needs time to reach it.
    rig.RunFor(1.9);
    EXPECT_TRUE(Glows(body));
    EXPECT_EQ(VfxRig::Body(rig.client, rig.clientPlayer).GetColor(), Color::White());
    rig.RunFor(0.2);
    EXPECT_FALSE(Glows(body));
}

TEST(CharacterVFX, TheAutomaticModeMakesTheGunGlowUntilAnotherModeComes) {
    VfxRig rig;
    TestApp& client = rig.client;
    auto* selector = VfxRig::Find<WeaponSelector>(client, rig.clientPlayer);
    Material& gun = VfxRig::Gun(client, rig.clientPlayer);
    client.In([&] { selector->SwitchWeapon(WeaponType::Smg); });
    ExpectColor(Emission(gun), {8, 7.372549f, 0.1254902f, 8});
    // Choosing the same mode again makes the glowing gun flare up: red is above 100 after 6 frames
    // and back at 8 after 16. It must settle on the steady glow, not on a value read in the middle
    // of the flare.
    client.In([&] { selector->SwitchWeapon(WeaponType::Smg); });
    client.Frames(6);
    EXPECT_TRUE(Glows(gun));
    EXPECT_GT(Emission(gun).r, 100);
    client.Frames(10);
    ExpectColor(Emission(gun), {8, 7.372549f, 0.1254902f, 8});
    EXPECT_TRUE(Glows(gun));

    client.In([&] { selector->SwitchWeapon(WeaponType::Pistol); });
    EXPECT_FALSE(Glows(gun));
    // The host's copy of the client's gun is dark as well once the pistol is back.
    EXPECT_FALSE(Glows(VfxRig::Gun(rig.host, rig.clientPlayer)));
}

TEST(CharacterVFX, AShotFlashesTheMuzzleAndTheSpecialShotPulsesTheOwnersScreen) {
    VfxRig rig;
    TestApp& host = rig.host;
    auto* gun = VfxRig::Find<ProjectileSpawner>(host, rig.hostPlayer);
    // Fetched while the first weapon is selected. The pointer stays in use after the switch to
    // show that light and flare are configured per mode.
    auto* mode = VfxRig::Find<WeaponSelector>(host, rig.hostPlayer)->GetCurrentWeaponModeConfig();
    host.In([&] { gun->Fire(); });
    EXPECT_TRUE(mode->muzzleLight->Object().ActiveSelf());
    EXPECT_TRUE(mode->muzzleFlare->IsPlaying());
    // Five frames, 0.083 s, are enough for the muzzle light to go out again, and an ordinary shot
    // leaves the screen alone.
    host.Frames(5);
    EXPECT_FALSE(mode->muzzleLight->Object().ActiveSelf());
    EXPECT_EQ(VfxRig::Aberration(host), 0);

    host.In([&] { VfxRig::Find<WeaponSelector>(host, rig.hostPlayer)->SwitchWeapon(WeaponType::Explosive); });
    rig.RunFor(1.5);
    host.In([&] { gun->Fire(); });
    // Six frames, 0.1 s, reach the peak, and seven more bring both effects back to zero. The lens
    // bends outwards by 0.1 here, opposite in sign to the dash's -0.4.
    host.Frames(6);
    EXPECT_NEAR(VfxRig::Aberration(host), 1, 0.01f);
    EXPECT_NEAR(VfxRig::Distortion(host), 0.1f, 0.01f);
    host.Frames(7);
    EXPECT_EQ(VfxRig::Aberration(host), 0);
    EXPECT_EQ(VfxRig::Distortion(host), 0);
}

TEST(CharacterVFX, ReportsWhatIsMissing) {
    // A bare scene without rig or network, so the component finds none of its companions.
    TestApp t({{"Level", [](Scene&) {}}});
    t.log().ExpectError("Character SkinnedMeshRenderer is not assigned in CharacterVFX.");
    t.log().ExpectError("Character component is missing.");
    t.log().ExpectError("AudioSource component is missing.");
    t.log().ExpectError("HealthSystem component is missing.");
    t.log().ExpectError("WeaponSelector component is missing.");
    t.log().ExpectError("ProjectileSpawner component is missing.");
    t.In([&] { t->ActiveScene().AddObject("Bare").AddComponent<CharacterVFX>(); });
    // Setup runs with the frames, not with AddComponent alone, so the errors are complete only
    // after these.
    t.Frames(2);
}

TEST(CharacterVFX, AnOwnPlayerWithoutAVolumeOrItsEffectsSaysSo) {
    // Uses the plain LevelRig, because VfxRig would put a full volume in the scene. The template
    // therefore has to be registered here by hand.
    LevelRig rig;
    TestApp& host = rig.Host();
    host.In([&] { NetworkController::Instance()->networkTemplates.push_back(Humanoid()); });
    host.log().ExpectError("PostProcess Volume is missing in the scene.");
    host.In([&] {
        SceneObject& o = Instantiate(Humanoid(), {}, Math::Identity);
        o.GetComponent<NetworkedObject>()->SpawnAsPlayerObject(0, false);
    });
    rig.RunFor(0.2);

    // The first player has already started without a volume, so a second one is spawned to find
    // this one. It holds a vignette alone, and the other three effects are reported one by one.
    host.In(
        [&] { host->ActiveScene().AddObject("Volume").AddComponent<PostProcessVolume>().profile->Add<Vignette>(); });
    for (const char* effect : {"Chromatic Aberration", "Bloom", "Lens Distortion"})
        host.log().ExpectError(std::string(effect) + " is missing in the PostProcess Volume.");
    host.In([&] {
        SceneObject& o = Instantiate(Humanoid(), {}, Math::Identity);
        o.GetComponent<NetworkedObject>()->SpawnAsPlayerObject(0, false);
    });
    rig.RunFor(0.2);
    // A hit still reaches the one effect there is.
    host.In([&] {
        // The last one found is the later player, the one that started with the volume in the
        // scene; the earlier one has no effect to drive.
        FindObjectsOfType<HealthSystem>().back()->RequestTakeDamageServerRpc(10, Vector3(0, 0, 1), 5.0f,
                                                                             WeaponType::Pistol);
    });
    // A tenth of a second after the hit the vignette is still visible; it would be gone after
    // about 0.2 s.
    host.Frames(6);
    EXPECT_GT(FindObjectOfType<PostProcessVolume>()->profile->Resolve<Vignette>()->intensity.value, 0);
}

TEST(CharacterVFXNonHumanoid, FlashesAtEveryHealthChangeAndSwitchesItsDashLook) {
    LevelRig rig;
    TestApp& host = rig.Host();
    const auto id = rig.SpawnEnemy();
    CharacterVFXNonHumanoid* vfx = nullptr;
    TrailRenderer* trail = nullptr;
    HealthSystem* health = LevelRig::Health(host, id);
    host.In([&] {
        SceneObject& o = health->Object();
        trail = &o.AddChild("Trail").AddComponent<TrailRenderer>();
        trail->emitting = false;
        auto& look = o.AddChild("Look");
        // The object stays inactive until its references are set, so that the component subscribes
        // to the right health system when it is enabled.
        look.SetActive(false);
        vfx = &look.AddComponent<CharacterVFXNonHumanoid>();
        vfx->healthSystem = health;
        vfx->meshRenderer = o.Find("Body")->GetComponent<SkinnedMeshRenderer>();
        vfx->dashTrailRenderers = {trail};
        look.SetActive(true);
    });
    Material& body = vfx->meshRenderer->Material();
    // Down or up alike, and a second change restarts the flash.
    for (auto change :
         {std::function<void()>([&] { health->RequestTakeDamageServerRpc(10, {}, 0, WeaponType::Pistol); }),
          std::function<void()>([&] { health->RequestHealServerRpc(5); })}) {
        host.In(change);
        EXPECT_TRUE(Glows(body));
        ExpectColor(Emission(body), {5, 5, 5, 5});
        host.Frames(2);
        host.In(change);
        // Four frames after the first change but two after the second, so the glow proves the
        // restart. Two frames later the second flash has run out as well.
        host.Frames(2);
        EXPECT_TRUE(Glows(body));
        host.Frames(2);
        EXPECT_FALSE(Glows(body));
        ExpectColor(Emission(body), {0, 0, 0, 0});
    }

    // The dash look is switched by direct calls here, with no dash event involved. Switching it
    // off must also reset the emission colour to zero, not just the keyword.
    host.In([&] { vfx->EnableDashTrailRenderer(); });
    EXPECT_TRUE(Glows(body));
    ExpectColor(Emission(body), {5, 4.6078434f, 0.078431375f, 5});
    EXPECT_TRUE(trail->emitting);
    host.In([&] { vfx->DisableDashTrailRenderer(); });
    EXPECT_FALSE(Glows(body));
    ExpectColor(Emission(body), {0, 0, 0, 0});
    EXPECT_FALSE(trail->emitting);
}
