/*
 * Fires guns in a small networked level and compares what the shooter's device and the other peer
 * see of it. A test spawns a gunner and perhaps enemies by network id, then looks up the copy of
 * that gun or health living in a given app. Calls into an app go through `In`, which runs them in
 * that app's context, while the rig's frames carry shots and messages onward. Watches must be
 * attached before the first shot, since they count only what is announced after that.
 */
#include <gtest/gtest.h>

#include "allocations/Allocations.h"
#include "characters/health/LevelRig.h"

using Character::HealthSystem;
using Character::WeaponSelector;
using Character::WeaponType;
using Pooling::Projectiles::NormalProjectile;
using Pooling::Spawners::ProjectileSpawner;

namespace {

/// Counts the shots that one copy of a gun shows and the damage it reports.
struct GunWatch : Component {
    // Damage is kept hit by hit rather than summed, so {50, 50} shows two victims where a total of
    // 100 would not.
    int shots = 0, specials = 0, explosions = 0, kills = 0;
    std::vector<std::int32_t> damage;
    // The handlers hold this component's address, so the watch has to stay where it was created
    // while the gun can still announce anything.
    void Follow(ProjectileSpawner& gun) {
        gun.OnProjectileSpawned.Add(this, [this] { ++shots; });
        gun.OnSpecialAttackProjectileSpawned.Add(this, [this] { ++specials; });
        gun.OnProjectileExploded.Add(this, [this] { ++explosions; });
        gun.OnDamageDealt.Add(this, [this](std::int32_t d) { damage.push_back(d); });
        gun.OnTargetKilled.Add(this, [this] { ++kills; });
    }
};

// Adds a fresh watch with zeroed counters to the gun's own object. The object owns it, so the
// returned reference is good only as long as that gun exists.
GunWatch& Watch(TestApp& t, ProjectileSpawner* gun) {
    GunWatch* w = nullptr;
    t.In([&] {
        w = &gun->Object().AddComponent<GunWatch>();
        w->Follow(*gun);
    });
    return *w;
}

/// Fires every frame for a while, as an aiming player does.
void HoldFire(LevelRig& rig, TestApp& t, ProjectileSpawner* gun, double seconds) {
    // Counts in frames of 1/60 second: 2.5 seconds makes 150 calls to `Fire`. The gun's own rate
    // decides which of them become shots, so callers expect far fewer.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        t.In([&] { gun->Fire(); });
        rig.Frames(1);
    }
}

// The manager is looked up inside `In`, so each app answers with its own saved tally; the kill
// test relies on host and client differing.
std::int32_t Kills(TestApp& t) {
    std::int32_t n = 0;
    t.In([&] { n = CloudSaveManager::Instance()->GetCurrentGameData().kills; });
    return n;
}

}  // namespace

TEST(ProjectileSpawner, TheOwnerFiresAtItsRateAndEveryOtherPeerShowsEachShotOnce) {
    LevelRig rig;
    TestApp& host = rig.Host(1);
    TestApp& client = *rig.apps[1];
    const auto gunner = rig.SpawnGunner(1);
    auto* mine = LevelRig::Find<ProjectileSpawner>(client, gunner);
    auto* copy = LevelRig::Find<ProjectileSpawner>(host, gunner);
    GunWatch& fired = Watch(client, mine);
    GunWatch& shown = Watch(host, copy);

    HoldFire(rig, client, mine, 2.5);
    // Leaves time for the last shot to be shown on the other peer before the counts are compared.
    rig.RunFor(0.5);
    EXPECT_EQ(fired.shots, 3);  // at once, then once a second
    EXPECT_EQ(shown.shots, 3);

    // The host cannot fire a client's gun.
    HoldFire(rig, host, copy, 1);
    // Waits again, so that a shot wrongly passed on from the host's copy would have time to show
    // up in either count.
    rig.RunFor(0.5);
    EXPECT_EQ(fired.shots, 3);
    EXPECT_EQ(shown.shots, 3);
}

TEST(ProjectileSpawner, TheShooterHitsDamagesAndCountsTheKillOnTheDeviceThatFired) {
    LevelRig rig;
    TestApp& host = rig.Host(1);
    TestApp& client = *rig.apps[1];
    const auto gunner = rig.SpawnGunner(1);
    // Stands straight ahead of the gunner with 100 health, so one pistol hit of 10 leaves the 90
    // expected below.
    const auto enemy = rig.SpawnEnemy({5, 0, 0});
    auto* gun = LevelRig::Find<ProjectileSpawner>(client, gunner);
    GunWatch& watch = Watch(client, gun);

    HoldFire(rig, client, gun, 0.5);
    rig.RunFor(0.5);
    EXPECT_EQ(LevelRig::Health(host, enemy)->NetworkCurrentHealth(), 90);
    EXPECT_EQ(watch.damage, std::vector<std::int32_t>{10});

    // Two lethal-looking shots before the death arrives count one kill, once the death has arrived.
    rig.On(host, [&] { LevelRig::Health(host, enemy)->RequestTakeDamageServerRpc(80, {}, 0, WeaponType::Pistol); });
    // The host's 80 leaves 90 - 80 = 10 health, so the client's next hit of 10 or more is lethal.
    client.In([&] { gun->Object().GetComponent<WeaponSelector>()->SwitchWeapon(WeaponType::Smg); });
    rig.RunFor(1.1);  // past the pistol's interval
    HoldFire(rig, client, gun, 0.5);
    rig.RunFor(0.5);
    EXPECT_TRUE(LevelRig::Health(client, enemy)->NetworkIsDead());
    EXPECT_EQ(watch.kills, 1);
    EXPECT_EQ(Kills(client), 1);
    // The host applied damage too, but the kill is credited only in the save data of the client
    // that fired.
    EXPECT_EQ(Kills(host), 0);
}

TEST(ProjectileSpawner, APointBlankHitKeepsTheAuthoredForceForEveryFlight) {
    LevelRig rig;
    TestApp& host = rig.Host();
    const auto gunner = rig.SpawnGunner(0);
    const auto enemy = rig.SpawnEnemy({1.2f, 0, 0});  // its body covers the muzzle
    auto* gun = LevelRig::Find<ProjectileSpawner>(host, gunner);
    GunWatch& watch = Watch(host, gun);
    // 3.5 seconds at one shot a second gives shots at 0, 1, 2 and 3 seconds: four hits of 10 take
    // the enemy from 100 to 60.
    HoldFire(rig, host, gun, 3.5);
    EXPECT_EQ(LevelRig::Health(host, enemy)->NetworkCurrentHealth(), 60);
    EXPECT_EQ(watch.shots, 4);
    host.In([&] {
        for (auto* bullet : host->FindObjectsOfType<NormalProjectile>(true)) EXPECT_EQ(bullet->projectileForce, 100);
    });
}

TEST(ProjectileSpawner, AShotFliesWithoutAllocating) {
    LevelRig rig;
    TestApp& host = rig.Host();
    auto* gun = LevelRig::Find<ProjectileSpawner>(host, rig.SpawnGunner(0));
    // The shot is fired before counting starts, so whatever spawning it allocates is left out.
    host.In([&] { gun->Fire(); });
    host.In([&] {
        NormalProjectile* shot = nullptr;
        for (auto* bullet : FindObjectsOfType<NormalProjectile>())
            if (bullet->Object().ActiveInHierarchy()) shot = bullet;
        ASSERT_NE(shot, nullptr);
        const Vector3 start = shot->Object().Position();
        // Counting begins after the search for the bullet, whose result list would otherwise be
        // counted. Only the bullet's own frame step runs inside the loop.
        const AllocationCount count;
        for (int frame = 0; frame < 20; ++frame) RunFrameStep(*shot);
        EXPECT_EQ(count.Made(), 0);
        EXPECT_TRUE(shot->Object().ActiveSelf()) << "still in flight";
        // Proves that the bullet really moved during those steps; one standing still would pass
        // the allocation check for nothing.
        EXPECT_GT(Math::Distance(shot->Object().Position(), start), 1);
    });
}

TEST(ProjectileSpawner, TheSpecialShotBurstsOnEveryoneWithinItsRadius) {
    LevelRig rig;
    TestApp& host = rig.Host(1);
    TestApp& client = *rig.apps[1];
    const auto gunner = rig.SpawnGunner(0);
    const auto near = rig.SpawnEnemy({6, 0, 0});
    // About 1.8 units from the first enemy, the root of 1 + 2.25, and inside the burst; the third
    // stands 8 away and must stay unhurt.
    const auto beside = rig.SpawnEnemy({7, 0, 1.5f});
    const auto far = rig.SpawnEnemy({6, 0, 8});
    auto* gun = LevelRig::Find<ProjectileSpawner>(host, gunner);
    GunWatch& mine = Watch(host, gun);
    GunWatch& copy = Watch(client, LevelRig::Find<ProjectileSpawner>(client, gunner));
    host.In([&] {
        auto* selector = gun->Object().GetComponent<WeaponSelector>();
        selector->SwitchWeapon(WeaponType::Explosive);
        gun->Fire();
        // Switching back right after firing checks that the shot keeps the explosive mode it left
        // with, down to the weapon type recorded on its victim.
        selector->SwitchBackToPreviousWeapon();
    });
    rig.RunFor(1);
    EXPECT_EQ(mine.specials, 1);
    EXPECT_EQ(mine.explosions, 1);
    EXPECT_EQ(copy.specials, 1);
    EXPECT_EQ(copy.explosions, 1);
    EXPECT_EQ(mine.damage, (std::vector<std::int32_t>{50, 50}));
    // The other peer shows the shot and its burst but reports no damage, so nothing is counted
    // twice.
    EXPECT_TRUE(copy.damage.empty());
    EXPECT_EQ(LevelRig::Health(client, near)->NetworkCurrentHealth(), 50);
    EXPECT_EQ(LevelRig::Health(client, beside)->NetworkCurrentHealth(), 50);
    EXPECT_EQ(LevelRig::Health(client, far)->NetworkCurrentHealth(), 100);
    EXPECT_EQ(LevelRig::Health(host, near)->RecentHitWeaponType(), WeaponType::Explosive);
}

TEST(ProjectileSpawner, AShotStillFlyingWhenItsShooterLeavesEndsOnEveryPeer) {
    LevelRig rig;
    TestApp& host = rig.Host(1);
    TestApp& client = *rig.apps[1];
    const auto gunner = rig.SpawnGunner(1);
    rig.SpawnEnemy({12, 0, 0});  // in the line of fire, beyond the first frames of flight
    auto* gun = LevelRig::Find<ProjectileSpawner>(client, gunner);
    client.In([&] { gun->Fire(); });
    // Three frames let the shot get under way while it is still short of the enemy at 12.
    rig.Frames(3);
    // The shooter's character goes while its shots fly, as when its player quits.
    host.log().ExpectWarning("[PlayerTracker] No players to check");
    // The gun belongs to this character, so `gun` must not be used from here on.
    host.In([&] { LevelRig::Find<NetworkedObject>(host, gunner)->Despawn(true); });
    rig.RunFor(2);
    for (TestApp* t : {&host, &client})
        EXPECT_TRUE(t->In([] { return FindObjectsOfType<NormalProjectile>(true).empty(); }));
}
