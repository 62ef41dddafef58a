/*
 * Drives a character's dash bar and its akimbo and special meters, and checks their levels and the
 * order of the events they raise. The tests raise the gun's damage and shot events and the akimbo
 * key by hand, so no bullet or enemy is needed. Damage fills the akimbo meter, the key turns a
 * full meter into automatic fire, and each shot then drains it until the pistol returns. Only the
 * dash bar depends on time passing.
 */
#include "characters/hub/CharacterAbilityPoints.h"

#include <gtest/gtest.h>

#include "characters/health/HealthSystem.h"
#include "characters/hub/CharacterAnimator.h"
#include "characters/hub/CharacterBasic.h"
#include "characters/weapons/ProjectileSpawner.h"
#include "characters/weapons/WeaponSelector.h"
#include "core/input/InputManager.h"
#include "engine/audio/Audio.h"
#include "support/TestApp.h"

using Character::CharacterAbilityPoints;
using Character::WeaponSelector;
using Character::WeaponType;
using Pooling::Spawners::ProjectileSpawner;

namespace {

/// A character with its gun and ability points, and the input service whose akimbo key they hear.
struct Fighter {
    TestApp app{{{"Arena", [](Scene& s) {
                      s.AddObject("InputManager").AddComponent<Services::InputManager>();
                      auto& o = s.AddObject("Fighter");
                      o.AddComponent<AudioSource>();
                      auto& hub = o.AddComponent<Character::CharacterBasic>();
                      hub.characterType = Character::CharacterType::Player;
                      hub.healthSystem = &o.AddComponent<Character::HealthSystem>();
                      o.AddComponent<Animator>();
                      hub.characterAnimator = &o.AddComponent<Character::CharacterAnimator>();
                      o.AddComponent<ProjectileSpawner>();
                      auto& modes = o.AddComponent<WeaponSelector>();
                      // The pistol is the weapon held at the start and the one the character falls
                      // back to, so both modes have to be configured for the switch.
                      for (WeaponType t : {WeaponType::Pistol, WeaponType::Smg}) {
                          Character::WeaponModeConfig c;
                          c.weaponType = t;
                          modes.weaponModesConfig.push_back(c);
                      }
                      o.AddComponent<CharacterAbilityPoints>();
                  }}}};
    CharacterAbilityPoints* points = nullptr;
    ProjectileSpawner* gun = nullptr;
    WeaponSelector* selector = nullptr;
    std::vector<std::string> events;

    Fighter() {
        // The fighter stands apart from any session, so its first frame's ragdoll call has nowhere to go.
        app.log().ExpectError("DisableRagDollServerRpc cannot be made: there is no network session");
        app.Frame();
        SceneObject& o = *app->FindObject("Fighter");
        points = o.GetComponent<CharacterAbilityPoints>();
        gun = o.GetComponent<ProjectileSpawner>();
        selector = o.GetComponent<WeaponSelector>();
        // The listeners are added after the first frame, so events from the components' start are
        // not recorded. They hold this object's address, so a Fighter must stay where it was
        // built.
        auto note = [this](const char* what) { return [this, what] { events.push_back(what); }; };
        points->OnAkimboAbilityReady.Add(points, note("akimbo ready"));
        points->OnAkimboAbilityUsed.Add(points, note("akimbo used"));
        points->OnAkimboAbilityDepleted.Add(points, note("akimbo depleted"));
        points->OnSpecialAttackAbilityReady.Add(points, note("special ready"));
        // The new value is dropped: the record shows how often and in what order a meter changed,
        // not by how much.
        points->OnAkimboAbilityPointsChanged.Add(points, [this](float) { events.push_back("akimbo changed"); });
        points->OnSpecialAttackAbilityPointsChanged.Add(points, [this](float) { events.push_back("special changed"); });
    }
    // Empties the record as it returns it, so each check sees just what happened since the one
    // before.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    void PressAkimbo() { Services::InputManager::Instance()->OnAkimboPressed.Raise(); }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(AbilityPoints, AnEmptyDashBarRefillsSlowestFirstInSevenSeconds) {
    Fighter f;
    // Values are held between 0 and 3: -1 becomes 0 here, and 5 becomes 3 at the end.
    f.points->SetCurrentDashes(-1);
    EXPECT_EQ(f.points->CurrentDashes(), 0);
    // The first dash takes 4 s, the second 2 s and the third 1 s, seven in all.
    f.app.RunFor(4.0);
    EXPECT_NEAR(f.points->CurrentDashes(), 1.0f, 0.02f);
    f.app.RunFor(2.0);
    EXPECT_NEAR(f.points->CurrentDashes(), 2.0f, 0.02f);
    // The extra 0.1 s carries the refill past its end, where the cap makes the level exactly 3 and
    // allows an exact comparison.
    f.app.RunFor(1.1);
    EXPECT_EQ(f.points->CurrentDashes(), 3);
    f.points->SetCurrentDashes(5);
    EXPECT_EQ(f.points->CurrentDashes(), 3);
}

TEST(AbilityPoints, DamageFillsTheAkimboMeterWhoseShotsDrainItBackToThePistol) {
    Fighter f;
    f.PressAkimbo();  // not full yet
    EXPECT_EQ(f.selector->CurrentWeapon(), WeaponType::Pistol);
    EXPECT_EQ(f.Take(), Lines{});

    f.gun->OnDamageDealt.Raise(10);
    EXPECT_EQ(f.Take(), (Lines{"akimbo changed", "special ready"}));  // the special meter starts full
    // With the hit above these make seven hits of 10. The last one fills the meter, and its change
    // is reported before the ready event. The special meter's ready event does not come again.
    for (int i = 0; i < 6; ++i) f.gun->OnDamageDealt.Raise(10);
    EXPECT_EQ(f.points->AkimboAbilityLevel(), 1);
    EXPECT_EQ(f.Take(), (Lines{"akimbo changed", "akimbo changed", "akimbo changed", "akimbo changed", "akimbo changed",
                               "akimbo changed", "akimbo ready"}));
    // A hit on a full meter changes nothing and so raises nothing, not even a second ready event.
    f.gun->OnDamageDealt.Raise(10);
    EXPECT_EQ(f.Take(), Lines{});

    // The second press does not switch back to the pistol: fire stays automatic, and the use is
    // reported again.
    f.PressAkimbo();
    f.PressAkimbo();
    EXPECT_TRUE(f.selector->IsFullAuto());
    EXPECT_EQ(f.Take(), (Lines{"akimbo used", "akimbo used"}));
    f.gun->OnDamageDealt.Raise(10);  // adds nothing while automatic
    EXPECT_EQ(f.Take(), Lines{});

    // Shots 1 to 30 leave the weapon automatic, and the 31st empties the meter and ends it.
    for (int shot = 1; shot <= 31; ++shot) {
        f.gun->OnProjectileSpawned.Raise();
        EXPECT_EQ(f.selector->IsFullAuto(), shot < 31) << shot;
    }
    EXPECT_EQ(f.points->AkimboAbilityLevel(), 0);
    // One change for each of the 31 shots, then a single depleted event after the last change.
    Lines expected(31, "akimbo changed");
    expected.push_back("akimbo depleted");
    EXPECT_EQ(f.Take(), expected);
    // Akimbo fire draws on its own meter only, so the special one is still full.
    EXPECT_EQ(f.points->SpecialAttackAbilityLevel(), 1);
}
