#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/legacy/LegacyScene.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Layers.h"
#include "legacy/enemies/EnemyMovement.h"
#include "legacy/enemies/EnemyType.h"
#include "legacy/player/HealthSystem.h"
#include "legacy/player/PlayerMovement.h"
#include "legacy/player/SpawnProjectile.h"
#include "legacy/rooms/Rooms.h"
#include "support/TestApp.h"

namespace {

/// A player that sees the screen and touches only the controls: the sticks and the buttons.
struct Bot {
    TestApp& t;
    SceneObject& player;
    int overdrives = 0;

    PlayerMovement& Body() const { return *player.GetComponent<PlayerMovement>(); }
    SpawnProjectile& Gun() const { return *player.GetComponent<SpawnProjectile>(); }
    Vector3 Position() const { return player.Position(); }
    static Vector2 Stick(Vector3 toward) { return Math::Normalized(Vector2{toward.x, toward.z}); }
    void Move(Vector2 stick) { InputSystem::Current().SetVirtualStick("LeftStick", stick); }
    void Aim(Vector2 stick) { InputSystem::Current().SetVirtualStick("RightStick", stick); }
    void Press(const char* button) {
        InputSystem::Current().SetVirtualButton(button, true);
        t.Frame();
        InputSystem::Current().SetVirtualButton(button, false);
        t.Frame();
    }

    /// Walks to the point; returns whether it got there in time.
    bool WalkTo(Vector3 point, double seconds = 20) {
        for (int i = 0; i < seconds * 60; ++i) {
            Vector3 to = point - Position();
            to.y = 0;
            if (Math::Length(to) < 0.6f) {
                Move({0, 0});
                return true;
            }
            Move(Stick(to));
            t.Frame();
        }
        Move({0, 0});
        return false;
    }

    /// What to shoot, as the player sees it: a walker upon it first, else the nearest turret or spawner body (a
    /// spawner releases walkers for as long as it stands), else the nearest walker.
    SceneObject* NearestEnemy() const {
        SceneObject* walker = nullptr;
        SceneObject* standing = nullptr;
        float nearWalker = 40, nearStanding = 40;
        const int enemyLayer = Layers::NameToLayer("Enemy");
        for (HealthSystem* health : t->FindObjectsOfType<HealthSystem>()) {
            SceneObject& o = health->Object();
            if (o.Layer() != enemyLayer || health->IsDead()) continue;
            const float d = Math::Distance(o.Position(), Position());
            const bool fixed = o.GetComponent<EnemyType>()->type == EnemyType::Type::Building;
            if (fixed && d < nearStanding) nearStanding = d, standing = &o;
            if (!fixed && d < nearWalker) nearWalker = d, walker = &o;
        }
        if (walker && (nearWalker < 2 || !standing)) return walker;
        return standing;
    }

    /// Fights from the middle of the room until its doors open; returns whether they did in time. A room's
    /// emitter keeps sending walkers, so it opens only once every walker in it is down at the same moment.
    bool Clear(DoorTrigger& room, Vector3 middle, double seconds) {
        for (int i = 0; i < seconds * 60; ++i) {
            if (!room.IsActiveAndEnabled() || (room.hasEnabledSpawnerAndAOE && room.totalEnemiesAlive <= 0)) {
                Aim({0, 0});
                return true;
            }
            SceneObject* enemy = NearestEnemy();
            // Keeps away from the walkers that come close, within the room, and aims at the nearest enemy. A turret
            // or a spawner does not push it away: backing off the one it shoots at, it would hardly ever hit it.
            Vector3 go = (middle - Position()) * 0.15f;
            go.y = 0;
            for (HealthSystem* other : t->FindObjectsOfType<HealthSystem>()) {
                const auto* type = other->GetComponent<EnemyType>();
                if (&other->Object() == &player || other->IsDead() || !type || type->type == EnemyType::Type::Building)
                    continue;
                Vector3 from = Position() - other->Object().Position();
                from.y = 0;
                const float d = Math::Length(from);
                if (d < 5 && d > 0.01f) go += from / (d * d) * 6.0f;
            }
            if (enemy) {
                Vector3 to = enemy->Position() - Position();
                to.y = 0;
                Aim(Stick(to));
            } else {
                Aim({0, 0});
            }
            // Never backs into a wall: pinned there, it could not step off an enemy too close to shoot.
            const float south = room.entryDoor->Position().z + 2.5f, north = room.exitDoor->Position().z - 2.5f;
            if (Position().x > 4.5f) go.x = std::min(go.x, -0.5f);
            if (Position().x < -4.5f) go.x = std::max(go.x, 0.5f);
            if (Position().z < south) go.z = std::max(go.z, 0.5f);
            if (Position().z > north) go.z = std::min(go.z, -0.5f);
            // Slower the less there is to get away from: the aim trails the body, and a body that runs drags it
            // off its target.
            Move(Math::Length(go) > 0.3f ? Stick(go) * std::min(Math::Length(go), 1.0f) : Vector2{0, 0});
            if (Gun().gunType == SpawnProjectile::GunType::Pistol && Gun().OverdriveAmmo >= Gun().MaxOverdriveAmmo()) {
                Press("Akimbo");
                if (Gun().gunType == SpawnProjectile::GunType::AutoPistol) ++overdrives;
            }
            t.Frame();
        }
        return false;
    }
};

}  // namespace

TEST(PlayThrough, DashTheTutorialDoorOpenThenClearBothRoomsAndWalkOut) {
    TestApp t{Content::Legacy::BuildList(), 1};
    t.Frame();
    SceneObject& player = *t->FindObject("Player one");
    Bot bot{t, player};
    auto& health = *player.GetComponent<HealthSystem>();
    SceneObject& tutorialDoor = *t->FindObject("Tutorial Door");
    auto* first = t->FindObject("Room One")->GetComponent<DoorTrigger>();
    auto* second = t->FindObject("Room Two")->GetComponent<DoorTrigger>();
    t.RunFor(0.5);

    // The tutorial: the door stays shut until the third dash.
    float side = 1;
    for (int tries = 0; tries < 12 && bot.Body().TotalDashesPerformed() < 3; ++tries) {
        EXPECT_LT(Math::EulerAngles(tutorialDoor.LocalRotation()).y, 5) << "open before the third dash";
        bot.Move({side, 0});  // dashes across the corridor, to and fro
        t.RunFor(0.7);
        bot.Press("Dash");
        t.RunFor(0.3);
        side = -side;
    }
    EXPECT_EQ(bot.Body().TotalDashesPerformed(), 3);
    t.RunFor(1);
    EXPECT_GT(Math::EulerAngles(tutorialDoor.LocalRotation()).y, 120);

    // Into the first room: it locks behind the player.
    ASSERT_TRUE(bot.WalkTo({0, 0, 12}));
    ASSERT_TRUE(bot.WalkTo({0, 0, 20}));
    ASSERT_TRUE(bot.WalkTo({0, 0, 29}));
    EXPECT_TRUE(first->hasEnabledSpawnerAndAOE);
    t.RunFor(1.5);
    EXPECT_LT(Math::EulerAngles(first->entryDoor->LocalRotation()).y, 10) << "the room did not lock";
    ASSERT_TRUE(bot.Clear(*first, {0, 0, 29}, 400)) << "health " << health.health;
    t.RunFor(1.5);
    EXPECT_GT(Math::EulerAngles(first->exitDoor->LocalRotation()).y, 100);

    // Through the second room and out.
    ASSERT_TRUE(bot.WalkTo({0, 0, 44}, 5));
    ASSERT_TRUE(bot.WalkTo({0, 0, 52}));
    ASSERT_TRUE(bot.WalkTo({0, 0, 61}));
    EXPECT_TRUE(second->hasEnabledSpawnerAndAOE);
    ASSERT_TRUE(bot.Clear(*second, {0, 0, 61}, 400)) << "health " << health.health;
    ASSERT_TRUE(bot.WalkTo({0, 0, 76}, 5));
    ASSERT_TRUE(bot.WalkTo({0, 0, 86}));
    EXPECT_GE(bot.overdrives, 1);
    EXPECT_FALSE(health.IsDead());
}

TEST(PlayThrough, TheTutorialClipShowsWhileThePlayerStandsInItsZone) {
    TestApp t{Content::Legacy::BuildList()};
    t.Frame();
    SceneObject& video = *t->FindObject("Tutorial Screen")->Find("Tutorial Video");
    SceneObject& player = *t->FindObject("Player one");
    Bot bot{t, player};
    // The body glides to a stop; only a standstill shows the clip.
    t.RunFor(0.5);
    EXPECT_FALSE(video.ActiveSelf());
    t.RunFor(8);
    EXPECT_TRUE(video.ActiveSelf());
    bot.Move({1, 0});
    t.RunFor(0.3);
    EXPECT_FALSE(video.ActiveSelf());
    bot.Move({0, 0});
    t.RunFor(8);
    EXPECT_TRUE(video.ActiveSelf());
}

TEST(PlayThrough, EveryPodLandsItsEnemyOnTheFloorOfItsRoom) {
    // Whichever way an emitter faces and however fast its pod flies, the enemy lands where the player can
    // reach it; one left beyond a wall would keep its room shut for good. Each is struck down once looked at, so
    // that its emitter keeps launching.
    for (std::uint64_t seed : {1, 2, 3, 4}) {
        TestApp t{Content::Legacy::BuildList(), seed};
        t.Frame();
        SceneObject& player = *t->FindObject("Player one");
        player.GetComponent<HealthSystem>()->health = 1000000;
        int landed = 0;
        for (const char* name : {"Room One", "Room Two"}) {
            auto& room = *t->FindObject(name)->GetComponent<DoorTrigger>();
            const float south = room.entryDoor->Position().z, north = room.exitDoor->Position().z;
            player.SetPosition({0, 0, (south + north) / 2 - 3});
            // Frames seen of each released enemy. An enemy's place in memory may be taken by a later one once it is
            // gone, so each is known by a reference that dies with it.
            std::vector<std::pair<Ref<SceneObject>, int>> seen;
            auto framesSeen = [&](SceneObject* enemy) -> int& {
                for (auto& [ref, frames] : seen)
                    if (ref.Get() == enemy) return frames;
                return seen.emplace_back(Ref<SceneObject>(enemy), 0).second;
            };
            for (int frame = 0; frame < 60 * 40; ++frame) {
                t.Frame();
                for (const Ref<SceneObject>& released : room.spawnedEnemies) {
                    auto* enemy = released ? released->GetComponentInChildren<EnemyMovement>() : nullptr;
                    if (!enemy || ++framesSeen(released.Get()) != 30) continue;  // half a second after its release
                    ++landed;
                    const Vector3 at = enemy->Object().Position();
                    EXPECT_TRUE(enemy->GetComponent<NavigationAgent>()->IsOnNavMesh()) << name << " seed " << seed;
                    EXPECT_LT(std::abs(at.x), 6.6f) << name << " seed " << seed;
                    EXPECT_GT(at.z, south) << name << " seed " << seed;
                    EXPECT_LT(at.z, north) << name << " seed " << seed;
                    EXPECT_LT(at.y, 0.5f) << name << " seed " << seed;
                    enemy->GetComponent<HealthSystem>()->health = 0;  // frees its slot for the next pod
                }
            }
        }
        EXPECT_GT(landed, 16) << "seed " << seed;
    }
}
