/*
 * Checks health across damage, healing, death and revival, on the host's copy of a character and
 * on the copies of other peers. Requests go in through the server calls of any copy; the tests
 * then compare the resulting health, the order of the events and the layers of the body.
 * HealthJournal records the events of one copy, and the rig's On gives messages half a second to
 * arrive before anything is checked. Most tests start from a fresh level with a character at 100
 * health.
 */
#include <gtest/gtest.h>

#include <limits>

#include "LevelRig.h"

using Character::HealthSystem;
using Character::WeaponType;

namespace {

/// Notes the health events of one character copy, in order.
struct HealthJournal : Component {
    std::vector<std::string> lines;
    void Follow(HealthSystem& h) {
        h.OnHealthChanged.Add(this, [this] { lines.push_back("changed"); });
        h.OnDamaged.Add(this, [this] { lines.push_back("damaged"); });
        h.OnDeath.Add(this, [this] { lines.push_back("death"); });
        h.OnRevive.Add(this, [this] { lines.push_back("revive"); });
        h.OnSecondChanceUsedChanged.Add(this, [this] { lines.push_back("second chance"); });
    }
    // Hands over the lines and leaves the journal empty, so the next call shows only what happened
    // since.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// The journal sits on the character's own object on that device and hears only events raised after
// this call, so set-up damage done earlier is not in it.
HealthJournal& Follow(TestApp& t, HealthSystem* h) {
    HealthJournal* j = nullptr;
    t.In([&] {
        j = &h->Object().AddComponent<HealthJournal>();
        j->Follow(*h);
    });
    return *j;
}

// Direction and force are fixed, so a test can recognise them on another peer's copy.
void Hit(HealthSystem* h, std::int32_t damage) {
    h->RequestTakeDamageServerRpc(damage, Vector3(0, 0, 1), 5.0f, WeaponType::Pistol);
}

using Lines = std::vector<std::string>;

// The extremes show that the sum does not wrap: 60 minus Min is 2147483708, more than 32 bits
// hold, and must still end at 100.
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

}  // namespace

TEST(HealthSystem, DamageAndHealingStayWithinZeroAndTheMaximumWhateverTheAmount) {
    struct Case {
        std::int32_t start;  ///< health before, reached by damage from the full 100
        bool heal;
        std::int32_t amount;
        std::int32_t expected;
        Lines events;
    };
    // The event lists carry rules of their own: "damaged" comes only with a hit that lowers health
    // and leaves the character alive, a fatal hit gives "death" in its place, and an amount that
    // changes nothing raises nothing.
    const std::vector<Case> cases{
        {100, false, 30, 70, {"changed", "damaged"}},
        {70, false, 500, 0, {"changed", "death"}},
        {0, false, 10, 0, {}},  // a dead character raises nothing
        {100, false, 0, 100, {}},
        {60, false, -25, 85, {"changed"}},  // negative damage heals, never above the maximum
        {60, false, -500, 100, {"changed"}},
        {60, false, Max, 0, {"changed", "death"}},
        {60, false, Min, 100, {"changed"}},
        {60, true, Max, 100, {"changed"}},
        {60, true, Min, 0, {"changed", "death"}},
        {0, true, 40, 40, {"changed", "revive"}},  // healing revives
    };
    for (const Case& c : cases) {
        LevelRig rig;
        TestApp& host = rig.Host();
        HealthSystem* h = LevelRig::Health(host, rig.SpawnEnemy());
        // Brings the character to the starting health, for instance 100 - 60 = 40 damage for a
        // start of 60. It happens before the journal follows, so it leaves no lines.
        rig.On(host, [&] { Hit(h, 100 - c.start); });
        ASSERT_EQ(h->NetworkCurrentHealth(), c.start);
        HealthJournal& j = Follow(host, h);
        rig.On(host, [&] {
            if (c.heal)
                h->RequestHealServerRpc(c.amount);
            else
                Hit(h, c.amount);
        });
        EXPECT_EQ(h->NetworkCurrentHealth(), c.expected) << c.start << (c.heal ? " + " : " - ") << c.amount;
        EXPECT_EQ(j.Take(), c.events) << c.start << (c.heal ? " + " : " - ") << c.amount;
    }
}

TEST(HealthSystem, EveryPeerAnnouncesEachDeathAndReviveOnceAndMovesTheBodyBetweenLayers) {
    LevelRig rig;
    // The host is the rig's first device, so its one client is at index 1.
    TestApp& host = rig.Host(1);
    TestApp& client = *rig.apps[1];
    const auto id = rig.SpawnEnemy();
    HealthSystem* mine = LevelRig::Health(host, id);
    HealthSystem* copy = LevelRig::Health(client, id);
    HealthJournal& hostJournal = Follow(host, mine);
    HealthJournal& clientJournal = Follow(client, copy);

    rig.On(client, [&] {
        // 100 - 40 = 60 gives "changed" and "damaged", 999 takes it to 0 with "changed" and
        // "death", and the last hit finds a dead character and adds no line.
        Hit(copy, 40);  // any peer may ask
        Hit(copy, 999);
        Hit(copy, 5);
    });
    const Lines died{"changed", "damaged", "changed", "death"};
    EXPECT_EQ(hostJournal.Take(), died);
    EXPECT_EQ(clientJournal.Take(), died);
    // What the client sent along with its request is kept on the host's copy.
    EXPECT_EQ(mine->RecentHitDirection(), Vector3(0, 0, 1));
    EXPECT_EQ(mine->HitForce(), 5.0f);
    client.In([&] {
        EXPECT_TRUE(copy->NetworkIsDead());
        EXPECT_EQ(copy->Object().Layer(), LevelRig::DeadLayer);
        // The child object must follow the root to the new layer.
        EXPECT_EQ(copy->Object().Find("Body")->Layer(), LevelRig::DeadLayer);
    });

    rig.On(client, [&] { copy->RequestReviveServerRpc(0.5f); });
    // Health changes first and the flag last, so whoever hears the flag already sees a living
    // character.
    const Lines revived{"changed", "revive", "second chance"};
    EXPECT_EQ(hostJournal.Take(), revived);
    EXPECT_EQ(clientJournal.Take(), revived);
    EXPECT_EQ(copy->NetworkCurrentHealth(), 50);
    EXPECT_TRUE(copy->IsSecondChanceUsed());
    client.In([&] { EXPECT_EQ(copy->Object().Layer(), LevelRig::LivingLayer); });
}

TEST(HealthSystem, ReviveGivesAFractionOfTheMaximumOnlyToTheDeadAndSpendsTheSecondChance) {
    struct Case {
        // Share of the maximum of 100: 0.25 gives 25. Zero leaves the health at 0 and still spends
        // the second chance, and the huge values end at the limits of the integer.
        float fraction;
        std::int32_t expected;
    };
    // A fraction above 1 gives more than the maximum, held only to what a health value can hold.
    for (const Case& c :
         std::vector<Case>{{0.25f, 25}, {1.0f, 100}, {1.5f, 150}, {0, 0}, {3e38f, Max}, {-3e38f, Min}}) {
        LevelRig rig;
        TestApp& host = rig.Host();
        HealthSystem* h = LevelRig::Health(host, rig.SpawnEnemy());
        rig.On(host, [&] { Hit(h, 100); });
        rig.On(host, [&] { h->RequestReviveServerRpc(c.fraction); });
        EXPECT_EQ(h->NetworkCurrentHealth(), c.expected) << c.fraction;
        EXPECT_TRUE(h->IsSecondChanceUsed()) << c.fraction;
        if (c.expected > 100) {
            host.RunFor(2.5);  // past the invincibility
            // The next damage brings health back under the maximum: 150 - 1 = 149 is cut to 100.
            rig.On(host, [&] { Hit(h, 1); });
            EXPECT_EQ(h->NetworkCurrentHealth(), 100);
        }
    }

    // A living character is not revived, and keeps its second chance.
    LevelRig rig;
    TestApp& host = rig.Host();
    HealthSystem* h = LevelRig::Health(host, rig.SpawnEnemy());
    // The hit leaves 90, so the revive that follows finds a living character and must change
    // neither health nor flag.
    rig.On(host, [&] {
        Hit(h, 10);
        h->RequestReviveServerRpc(1.0f);
    });
    EXPECT_EQ(h->NetworkCurrentHealth(), 90);
    EXPECT_FALSE(h->IsSecondChanceUsed());
}

TEST(HealthSystem, TheHostRefusesDamageForTwoSecondsAfterARevive) {
    LevelRig rig;
    TestApp& host = rig.Host();
    HealthSystem* h = LevelRig::Health(host, rig.SpawnEnemy());
    rig.On(host, [&] { Hit(h, 100); });
    rig.On(host, [&] { h->RequestReviveServerRpc(0.25f); });
    // Comes half a second after the revive, well inside the two seconds.
    rig.On(host, [&] { Hit(h, 999); });
    EXPECT_EQ(h->NetworkCurrentHealth(), 25);
    EXPECT_TRUE(host.log().Contains("[HealthSystem] Damage blocked - Player is invincible", LogLevel::Info));
    EXPECT_TRUE(host.log().Contains("[HealthSystem] Invincibility started for 2 seconds", LogLevel::Info));
    // The two steps before took 0.5 seconds each, so this reaches 2.1 seconds after the revive,
    // just past the end of the protection.
    host.RunFor(1.1);
    EXPECT_TRUE(host.log().Contains("[HealthSystem] Invincibility ended", LogLevel::Info));
    rig.On(host, [&] { Hit(h, 5); });
    EXPECT_EQ(h->NetworkCurrentHealth(), 20);
}

// The level is bought in the client's own save before its character spawns, so the host can learn
// it only from the client. Level 3 gives 100 + 3 * 30 = 190; applied twice it would be 280.
TEST(HealthSystem, AClientsHealthUpgradeReachesTheHostOnce) {
    for (const std::int32_t level : {0, 3}) {
        LevelRig rig;
        TestApp& host = rig.Host(1);
        TestApp& client = *rig.apps[1];
        client.In([&] {
            auto& save = *CloudSaveManager::Instance();
            save.AddUpgradeTokens(1000);
            for (int i = 0; i < level; ++i) save.UpgradeHealth(SpendType::UpgradeTokens);
        });
        const auto id = rig.SpawnPlayer(1);
        const std::int32_t expected = 100 + 30 * level;
        EXPECT_EQ(LevelRig::Health(host, id)->NetworkMaxHealth(), expected) << level;
        EXPECT_EQ(LevelRig::Health(client, id)->NetworkMaxHealth(), expected) << level;
        EXPECT_EQ(LevelRig::Health(client, id)->NetworkCurrentHealth(), expected) << level;
    }
}

TEST(HealthSystem, OnlyTheDeviceThatOwnsAPlayerCountsItsDeath) {
    LevelRig rig;
    TestApp& host = rig.Host(1);
    TestApp& client = *rig.apps[1];
    const auto theirs = rig.SpawnPlayer(1);
    const auto enemy = rig.SpawnEnemy();
    // The host carries out both deaths, yet its own count must stay at 0: one character belongs to
    // the client and the other is an enemy.
    rig.On(host, [&] {
        Hit(LevelRig::Health(host, theirs), 999);
        Hit(LevelRig::Health(host, enemy), 999);
    });
    // Reads the save manager of the given device; each device keeps its own record.
    auto deaths = [](TestApp& t) {
        std::int32_t n = 0;
        t.In([&] { n = CloudSaveManager::Instance()->GetCurrentGameData().deaths; });
        return n;
    };
    EXPECT_EQ(deaths(client), 1);
    EXPECT_EQ(deaths(host), 0);
}

TEST(HealthSystem, APeerThatJoinsWhileACharacterIsDeadFindsItDeadWithoutItsDeathReactions) {
    LevelRig rig;
    TestApp& host = rig.Host();
    const auto id = rig.SpawnPlayer(0);
    rig.On(host, [&] { Hit(LevelRig::Health(host, id), 999); });

    TestApp& late = rig.Add();
    rig.Join(late);
    rig.RunFor(3);
    HealthSystem* copy = LevelRig::Health(late, id);
    // Health gives null for a character this device has not spawned, so this also proves that the
    // late peer received it.
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->NetworkIsDead());
    late.In([&] {
        // Still on layer 0, because the move to the dead layer is a reaction to the moment of
        // death, which this peer did not witness.
        EXPECT_EQ(copy->Object().Layer(), 0);
        EXPECT_EQ(CloudSaveManager::Instance()->GetCurrentGameData().deaths, 0);
    });
    // It is alive again for the late peer too when revived.
    rig.On(host, [&] { LevelRig::Health(host, id)->RequestReviveServerRpc(1.0f); });
    EXPECT_EQ(LevelRig::Health(host, id)->NetworkCurrentHealth(), 100);
    rig.RunFor(3);
    EXPECT_EQ(copy->NetworkCurrentHealth(), 100);
    late.In([&] { EXPECT_EQ(copy->Object().Layer(), LevelRig::LivingLayer); });
}
