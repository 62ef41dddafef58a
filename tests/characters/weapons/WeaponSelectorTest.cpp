/*
 * Checks how a weapon selector changes modes, what it remembers and when it announces a switch, in
 * a single app without a network. `GunScene` builds the scene from a list of modes, and `Gun` runs
 * its first frame and then records announcements. Expected log messages are registered before the
 * step that causes them. Switching back takes effect in a later frame, so tests of it must step
 * the app.
 */
#include "characters/weapons/WeaponSelector.h"

#include <gtest/gtest.h>

#include "characters/weapons/ProjectileSpawner.h"
#include "support/TestApp.h"

using Character::WeaponModeConfig;
using Character::WeaponSelector;
using Character::WeaponType;

namespace {

/// A scene with one selector of the given modes.
std::vector<SceneDefinition> GunScene(std::vector<WeaponType> modes) {
    // The list is captured by value because the scene is built later, after this function has
    // returned.
    return {{"Range", [modes](Scene& s) {
                 auto& gun = s.AddObject("Gun");
                 gun.AddComponent<Pooling::Spawners::ProjectileSpawner>();
                 auto& selector = gun.AddComponent<WeaponSelector>();
                 for (WeaponType t : modes) {
                     WeaponModeConfig c;
                     c.weaponType = t;
                     // Gives modes different damages so a test can tell which configuration is in
                     // force: `Explosive` has the value 2 and so deals 12.
                     c.projectileDamage = 10 + static_cast<int>(t);
                     selector.weaponModesConfig.push_back(c);
                 }
             }}};
}

/// The selector and the switches it announced.
struct Gun {
    // Declared first, so it is built before the other members and destroyed after them.
    TestApp app;
    WeaponSelector* selector = nullptr;
    std::vector<WeaponType> announced;

    explicit Gun(std::vector<WeaponType> modes) : app(GunScene(std::move(modes))) {
        // The scene's gun has neither a character nor an audio source, so the spawner reports
        // both.
        app.log().ExpectError("Character component is missing on ProjectileSpawner!");
        app.log().ExpectError("AudioSource component is missing on ProjectileSpawner!");
        app.Frame();
        selector = app->FindObject("Gun")->GetComponent<WeaponSelector>();
        // Subscribes after the first frame, so the choice of the starting mode is not recorded.
        // The handler holds this object's address, so a `Gun` must not be copied or moved.
        selector->OnWeaponSwitched.Add(selector,
                                       [this](const WeaponModeConfig& c) { announced.push_back(c.weaponType); });
    }
};

}  // namespace

TEST(WeaponSelector, SwitchesAnnounceTheNewModeAndRememberThePreviousOne) {
    Gun gun({WeaponType::Pistol, WeaponType::Smg, WeaponType::Explosive});
    WeaponSelector& s = *gun.selector;
    EXPECT_EQ(s.GetCurrentWeaponModeConfig()->weaponType, WeaponType::Pistol);

    s.SwitchWeapon(WeaponType::Pistol);  // already in force
    EXPECT_TRUE(gun.announced.empty());
    s.ToggleFullAutoMode();
    EXPECT_TRUE(s.IsFullAuto());
    EXPECT_EQ(s.PreviousWeapon(), WeaponType::Pistol);

    // The special shot leaves with the explosive mode; one frame later the gun is back to its automatic mode.
    s.SwitchWeapon(WeaponType::Explosive);
    s.SwitchBackToPreviousWeapon();
    // The repeated request must not count as a second switch. By then the previous mode would be
    // `Explosive`, and the gun would flip back to it; the three announcements below rule that out.
    s.SwitchBackToPreviousWeapon();
    // Still 10 + 2, the explosive damage, since no frame has passed since the request.
    EXPECT_EQ(s.GetCurrentWeaponModeConfig()->projectileDamage, 12);
    gun.app.Frame();
    gun.app.Frame();
    EXPECT_EQ(s.CurrentWeapon(), WeaponType::Smg);
    EXPECT_EQ(s.PreviousWeapon(), WeaponType::Explosive);
    EXPECT_EQ(gun.announced, (std::vector<WeaponType>{WeaponType::Smg, WeaponType::Explosive, WeaponType::Smg}));
}

TEST(WeaponSelector, AModeWithoutConfigurationChangesTheModeButKeepsTheConfiguration) {
    Gun gun({WeaponType::Pistol});
    gun.app.log().ExpectWarning("Weapon mode config for Smg not found.");
    gun.selector->SwitchWeapon(WeaponType::Smg);
    EXPECT_EQ(gun.selector->CurrentWeapon(), WeaponType::Smg);
    EXPECT_EQ(gun.selector->PreviousWeapon(), WeaponType::Pistol);
    // Mode and configuration now disagree on purpose: the pistol's settings stay usable, and
    // listeners hear nothing.
    EXPECT_EQ(gun.selector->GetCurrentWeaponModeConfig()->weaponType, WeaponType::Pistol);
    EXPECT_TRUE(gun.announced.empty());

    gun.app.log().ExpectError("attackPoints are not assigned");
    EXPECT_EQ(gun.selector->GetAttackPoints(), nullptr);
}

TEST(WeaponSelector, WithoutModesItWarnsAndHasNoConfiguration) {
    // Builds the app directly because `Gun` runs the first frame in its constructor, too early to
    // register the extra messages.
    TestApp app(GunScene({}));
    app.log().ExpectError("Character component is missing on ProjectileSpawner!");
    app.log().ExpectError("AudioSource component is missing on ProjectileSpawner!");
    app.log().ExpectWarning("No weapon modes configured.");
    app.log().ExpectError("_currentWeaponModeConfig is null");  // asked by the spawner's first frame
    // The second of these errors answers the test's own query at the end.
    app.log().ExpectError("_currentWeaponModeConfig is null");
    app.Frame();
    EXPECT_EQ(app->FindObject("Gun")->GetComponent<WeaponSelector>()->GetCurrentWeaponModeConfig(), nullptr);
}
