/*
 * Turns the aim stick into a capsule position, rig and constraint weights, and shots, once per
 * frame. The capsule is placed first and the rig stepped second, so the capsule turns by the
 * isAiming value that the frame before left. That flag goes up when the rig weight passes one half
 * and comes down when the stick rests or a dash runs.
 */
#include "legacy/player/PlayerAiming.h"

#include "engine/base/Device.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "legacy/Lookups.h"
#include "legacy/player/PlayerMovement.h"
#include "legacy/player/SpawnProjectile.h"

void PlayerAiming::OnCreate() {
    inputManager = Legacy::FindInputManager();
    playerMovement = GetComponentInParent<PlayerMovement>();
    if (playerMovement) playerTransform = playerMovement->Object();
    playerController = GetComponentInParent<Animator>();
    rig = GetComponent<Rig>();
}

void PlayerAiming::OnFirstFrame() { previousSpineRotation = characterSpine2->LocalRotation().y; }

void PlayerAiming::OnFrame() {
    SetAimTarget();
    RigStep();
}

void PlayerAiming::SetAimTarget() {
    Vector3 forward, right;
    Legacy::FlatCameraAxes(forward, right);
    const Vector2 aim = inputManager->aimInput;
    // The stick's length carries through: an aim of (0, 0.5) puts the capsule half as far out as
    // (0, 1).
    direction = right * aim.x + forward * aim.y;

    SceneObject& player = *playerTransform;
    SceneObject& capsule = *aimAssist;
    if (Math::Angle(player.Forward(), direction) > 165) {
        // Aiming behind: nudge toward the side the capsule is on, so the arms swing round instead of flipping.
        const float side = Math::Dot(capsule.Position() - player.Position(), player.Right()) >= 0 ? 0.5f : -0.5f;
        // With a unit direction straight behind and a side of 0.5, the result lies about 27
        // degrees off straight back. Normalising also drops the stick's length in this case.
        direction = Math::Normalized(direction + player.Right() * side);
    }
    if (isAiming) capsule.SetRotation(Legacy::LookAlong(direction));

    const SceneObject* hitPoint = Legacy::ChildNamed(player, "HitPoint(Player)");
    // Without a hit point the capsule lies at the body's own height; without a capsule collider it
    // stays on the body.
    const float height = hitPoint ? hitPoint->LocalPosition().y : 0;
    const auto* collider = capsule.GetComponent<CapsuleCollider>();
    const float reach = collider ? collider->Height() / 2 : 0;
    capsule.SetPosition(player.Position() + Vector3{0, height, 0} + direction * reach);
}

void PlayerAiming::RigStep() {
    const float dt = Time::DeltaTime();
    const bool atRest = Math::SqrLength(inputManager->aimInput) < 1e-10f;
    if (atRest || playerMovement->state == PlayerMovement::State::Dashing) {
        // The rig drops at once, while the constraints fade: at 12 per second a full weight needs
        // about a twelfth of a second.
        isAiming = false;
        rig->SetWeight(0);
        for (AimConstraint* c : {arm.Get(), foreArm.Get(), handAim.Get()})
            if (c) c->weight = Math::MoveTowards(c->weight, 0, 12 * dt);
    } else {
        // From zero, at 6 per second, the rig passes 0.5 after about 0.08 s and 0.9 after 0.15 s.
        // From then on Shoot is called every frame, and the gun's own timer spaces the shots.
        rig->SetWeight(Math::MoveTowards(rig->Weight(), 1, 6 * dt));
        if (rig->Weight() > 0.5f) isAiming = true;
        if (arm) arm->weight = Math::MoveTowards(arm->weight, 0.5f, 3 * dt);
        for (AimConstraint* c : {foreArm.Get(), handAim.Get()})
            if (c) c->weight = Math::MoveTowards(c->weight, 1, 3 * dt);
        if (rig->Weight() > 0.9f) spawnProjectile->Shoot();
    }
    if (playerController && playerController->LayerCount() > 1)
        playerController->SetLayerWeight(1, rig->Weight() > 0 ? 1.0f : 0.0f);

    // A spine that flips from one side to the other between two frames would drag the arms through the body.
    const float spine = characterSpine2->LocalRotation().y;
    // These are quaternion components, not degrees. A change from -0.4 to 0.4 resets the weights;
    // one from -0.2 to 0.4 does not, since both values must lie beyond 0.3.
    if ((previousSpineRotation < -0.3f && spine > 0.3f) || (previousSpineRotation > 0.3f && spine < -0.3f)) {
        rig->SetWeight(0);
        for (AimConstraint* c : {arm.Get(), foreArm.Get(), handAim.Get()})
            if (c) c->weight = 0;
    }
    previousSpineRotation = spine;
}
