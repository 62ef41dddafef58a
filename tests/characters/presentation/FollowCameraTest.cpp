#include <gtest/gtest.h>

#include "characters/health/LevelRig.h"

using Character::NetworkFollowCamera;
using Pooling::Spawners::ProjectileSpawner;

namespace {

/// The players' cameras, the level's own left out.
std::vector<VirtualCamera*> Cameras(TestApp& t) {
    std::vector<VirtualCamera*> found;
    t.In([&] {
        for (VirtualCamera* camera : t->FindObjectsOfType<VirtualCamera>())
            if (camera->Object().Name() != LevelRig::LevelCameraName) found.push_back(camera);
    });
    return found;
}

}  // namespace

TEST(FollowCamera, OnlyTheOwnerGetsACameraAndOnlyItsOwnShotsShakeIt) {
    LevelRig rig;
    TestApp& host = rig.Host(1);
    TestApp& client = *rig.apps[1];
    const auto theirs = rig.SpawnGunner(1, {0, 0, -20});
    const auto mine = rig.SpawnGunner(0, {0, 0, 20});
    ASSERT_EQ(Cameras(client).size(), 1u);
    ASSERT_EQ(Cameras(host).size(), 1u);
    VirtualCamera* camera = Cameras(client)[0];
    EXPECT_EQ(camera->follow.Get(), &LevelRig::Find<NetworkFollowCamera>(client, theirs)->Object());
    EXPECT_EQ(camera->priority, 10);
    client.In([&] {
        EXPECT_EQ(camera->Object().GetComponent<CameraFollow>()->followOffset, Vector3(5.4f, 16, -6.4f));
        // It turns to the player for a moment only, then keeps that angle.
        EXPECT_EQ(camera->Object().GetComponent<CameraHardLookAt>(), nullptr);
    });
    CameraNoise* noise = nullptr;
    client.In([&] { noise = camera->Object().GetComponent<CameraNoise>(); });

    // The host's shot does not shake the client's camera.
    auto* hostGun = LevelRig::Find<ProjectileSpawner>(host, mine);
    host.In([&] { hostGun->Fire(); });
    rig.RunFor(0.05);
    EXPECT_EQ(noise->amplitudeGain, 0);

    // Its own shot does, lightly, and the gains come back to rest.
    auto* gun = LevelRig::Find<ProjectileSpawner>(client, theirs);
    client.In([&] { gun->Fire(); });
    client.Frames(3);
    EXPECT_GT(noise->amplitudeGain, 0.1f);
    EXPECT_LE(noise->amplitudeGain, 0.4f);
    EXPECT_GT(noise->frequencyGain, 1.0f);
    rig.RunFor(0.2);
    EXPECT_EQ(noise->amplitudeGain, 0);
    EXPECT_EQ(noise->frequencyGain, 0);

    // The camera goes with its character.
    host.In([&] { NetworkController::Instance()->SpawnedObject(theirs)->Despawn(true); });
    rig.RunFor(0.5);
    EXPECT_TRUE(Cameras(client).empty());
}
