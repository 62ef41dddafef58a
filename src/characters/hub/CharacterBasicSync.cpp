// What the hub keeps in step between the peers: the rig weight, the skin, the player's name, the dash
// relays and the ragdoll.
#include "characters/health/HealthSystem.h"
#include "characters/hub/CharacterAnimator.h"
#include "characters/hub/CharacterBasic.h"
#include "core/flow/GameManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Rig.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/navigation/Navigation.h"
#include "engine/net/TransformSync.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Application.h"
#include "progression/save/CloudSaveManager.h"
#include "progression/skins/SkinDatabase.h"
#include "session/hud/HUDManager.h"
#include "session/hud/OverheadHealthBar.h"

namespace Character {

using UI::Network::NetworkString;

// --- Rig weight ---

void CharacterBasic::SetRigWeight(float weight) {
    // Writes the replicated value and leaves the rig alone; the rig is set by RigWeightChanged
    // when the value changes.
    if (IsOwner()) rigWeight = weight;
}

void CharacterBasic::RigWeightChanged(float, float current) {
    if (Rig* rig = aimRig.Get()) rig->SetWeight(current);
}

// --- Skin and name ---

void CharacterBasic::ApplySkinById(const std::string& skinId) {
    // Each early return leaves the mesh worn so far in place. The id is not published here, so a
    // caller acting for the owner has to write networkEquippedSkinId itself.
    if (!characterMeshRenderer) {
        Log::Error("[Character] The skinned mesh renderer is not assigned on {}!", Object().Name());
        return;
    }
    if (!skinDatabase) {
        Log::Error("[Character] SkinDatabase not assigned!");
        return;
    }
    std::shared_ptr<Mesh> mesh = skinDatabase->GetMeshById(skinId);
    if (!mesh) {
        Log::Warning("[Character] Failed to apply skin with ID: {}", skinId);
        return;
    }
    characterMeshRenderer->SetSharedMesh(std::move(mesh));
    Log::Info("[Character] Applied skin: {} on client {}", skinId, IsOwner() ? "Owner" : "Remote");
}

void CharacterBasic::EquippedSkinIdChanged(NetworkString, NetworkString current) {
    // The owner dressed itself before it wrote the id.
    if (IsOwner() || current.value.empty()) return;
    ApplySkinById(current.value);
}

void CharacterBasic::ApplyEquippedSkinFromCloud() {
    auto save = CloudSaveManager::Instance();
    if (!save) {
        Log::Warning("[Character] CloudSaveManager not found. Applying default skin.");
        ApplyDefaultSkin();
        return;
    }
    // A missing save service and an empty id both end in the default skin, so the owner's look
    // does not depend on a save being there.
    const std::string skinId = save->GetEquippedSkinId();
    if (skinId.empty()) {
        Log::Warning("[Character] No equipped skin ID found. Applying default skin.");
        ApplyDefaultSkin();
        return;
    }
    ApplySkinById(skinId);
    networkEquippedSkinId = NetworkString(skinId);  // the others dress the character even if this peer could not
    Log::Info("[Character] Owner applied skin: {}", skinId);
}

void CharacterBasic::ApplyDefaultSkin() {
    if (!skinDatabase) return;
    std::shared_ptr<Mesh> mesh = skinDatabase->GetDefaultMesh();
    if (!mesh) return;
    // Peers exchange the id and not the mesh, so a default mesh without an id in the database
    // cannot be shared and is not applied at all.
    const std::string skinId = skinDatabase->GetIdByMesh(mesh);
    if (skinId.empty()) return;
    ApplySkinById(skinId);
    if (IsOwner()) networkEquippedSkinId = NetworkString(skinId);
}

void CharacterBasic::SetPlayerNameFromCloud() {
    auto save = CloudSaveManager::Instance();
    // A missing save service is turned into an empty name, so the one test below covers both
    // cases.
    const std::string name = save ? save->GetCurrentGameData().playerName : std::string();
    if (name.empty()) {
        Log::Warning("[Character] No player name found in cloud. Setting default name.");
        return;
    }
    networkPlayerName = NetworkString(name);
    Log::Info("[Character] Owner set player name: {}", name);
}

// Called from OnSpawned for the player this peer owns, so each such spawn uses energy once. A
// service that is absent is skipped and the remaining steps still run.
void CharacterBasic::InitializeOwner() {
    Log::Info("Level 1 started, using energy.");
    if (auto save = CloudSaveManager::Instance()) save->UseEnergy();
    if (auto hud = UI::PlayerHUD::HUDManager::Instance()) hud->SetMainCharacterBasic(this);
    if (auto flow = Managers::GameManager::Instance())
        flow->TriggerGameStart(Application::Current().ActiveScene().BuildIndex());
    // Added to the owned character alone, so sound is heard from where this peer's player stands
    // and not from the other players' copies.
    Object().AddComponent<AudioListener>();
    Log::Info("[Character] Owner initialization complete for {} (ClientId: {})", Object().Name(), OwnerId());
    ApplyEquippedSkinFromCloud();
    SetPlayerNameFromCloud();
}

void CharacterBasic::ShowOverheadBar() {
    if (!overheadUITemplate) {
        Log::Warning("[Character] overheadUITemplate is not assigned on {}.", Object().Name());
        return;
    }
    // The bar is created on this peer for another peer's player and is then bound to that
    // character; a template without the bar component is still created but stays unbound.
    SceneObject& bar = Instantiate(overheadUITemplate);
    if (auto* overhead = bar.GetComponent<UI::OverheadHealthBar>()) overhead->Initialize(this);
}

// --- Dash relays ---

void CharacterBasic::TriggerDashStart() {
    // Raised before the call goes out, so the owner's dash effects do not wait for the trip to the
    // host and back.
    OnDashStart.Raise();
    TriggerDashStartServerRpc();
}

void CharacterBasic::TriggerDashEnd() {
    OnDashEnd.Raise();
    TriggerDashEndServerRpc();
}

// The host passes on who asked. If client 2 dashes, every peer receives 2: client 2 recognizes its
// own call and stays quiet, while client 3 raises the event.
void CharacterBasic::DashStartRequested() { TriggerDashStartClientRpc(CallSender()); }
void CharacterBasic::DashEndRequested() { TriggerDashEndClientRpc(CallSender()); }

// Both tests are needed. The sender's id equals the owner's id on every peer, so without IsOwner
// the event would be silenced everywhere.
bool CharacterBasic::IsOwnEcho(std::uint64_t senderClientId) const { return IsOwner() && senderClientId == OwnerId(); }

void CharacterBasic::DashStarted(Packed<std::uint64_t> senderClientId) {
    if (!IsOwnEcho(senderClientId.value)) OnDashStart.Raise();
}

void CharacterBasic::DashEnded(Packed<std::uint64_t> senderClientId) {
    if (!IsOwnEcho(senderClientId.value)) OnDashEnd.Raise();
}

// --- Ragdoll ---

void CharacterBasic::EnableRagDoll() {
    // The T key calls this on every peer, and the host alone goes on.
    if (!IsServer()) return;
    const Character::HealthSystem* health = HealthSystem();
    if (!health) return;
    // The hit is read on the host and sent along, so all peers push the body with the same
    // direction and force.
    EnableRagDollClientRpc(health->RecentHitDirection(), health->HitForce(), health->RecentHitWeaponType());
}

void CharacterBasic::DisableRagDoll() {
    // The host broadcasts directly; another peer's wish goes through RagDollDisableRequested,
    // which turns it down for a dead character.
    if (IsServer())
        DisableRagDollClientRpc();
    else
        DisableRagDollServerRpc();
}

void CharacterBasic::RagDollDisableRequested() {
    // Every peer asks at its first frame of each character, so a peer joining late would otherwise stand the
    // fallen enemies up again on everyone's screen.
    if (healthSystem && healthSystem->NetworkIsDead()) return;
    DisableRagDollClientRpc();
}

void CharacterBasic::RagDollEnabled(Vector3 hitDirection, float hitForce, WeaponType weaponType) {
    // First everything that steers the body is switched off: capsule, synced transforms,
    // navigation and animator. Left on, they would fight the physics that takes over below; each
    // peer then simulates the fall on its own.
    if (auto* capsule = GetComponent<CapsuleCollider>()) capsule->SetEnabled(false);
    for (TransformSync* sync : Object().GetComponentsInChildren<TransformSync>(true)) sync->SetEnabled(false);
    if (NavigationAgent* agent = navMeshAgent.Get()) agent->SetEnabled(false);
    if (auto* animator = GetComponent<Animator>()) animator->SetEnabled(false);
    // The physics holds the arm now: an aim that went on turning it would keep the whole body awake.
    if (Rig* rig = aimRig.Get()) rig->SetEnabled(false);

    // The character's own object is no ragdoll part, so its collider stays off and only those of
    // its children are switched on.
    for (Collider* collider : _ragDollColliders)
        if (IsRagDollPart(*collider)) collider->SetEnabled(true);
    RigidBody* head = nullptr;
    for (RigidBody* body : _ragDollRigidbodies) {
        if (!IsRagDollPart(*body)) continue;
        // A kinematic body ignores forces, so this must come before the impulses at the end.
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        // Found by its exact object name; if several match, the last one in the list is used.
        if (body->Object().Name() == "Head") head = body;
    }
    // The body is already limp at this point, so without a head it still falls and only the push
    // is lost.
    if (!head) {
        Log::Warning("Head/Spine Rigidbody not found in ragdoll!");
        return;
    }
    // A force of 10 along (1, 0, 0) pushes the head by (10, 0, 0); an explosive weapon adds half
    // of it upwards, (0, 5, 0).
    head->AddImpulse(hitDirection * hitForce);
    if (weaponType == WeaponType::Explosive) head->AddImpulse(Vector3{0, 1, 0} * (hitForce * 0.5f));
}

void CharacterBasic::RagDollDisabled() {
    // Before the first frame has filled the lists, both loops have nothing to do and only the
    // switches below take effect.
    for (RigidBody* body : _ragDollRigidbodies)
        if (IsRagDollPart(*body)) {
            // Kinematic bodies without gravity follow the animated pose instead of falling away
            // from it.
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
        }
    for (Collider* collider : _ragDollColliders)
        if (IsRagDollPart(*collider)) collider->SetEnabled(false);
    // Left as the template has it while the animation drives the body; a landing enemy switches it on.
    Character::CharacterAnimator* bridge = characterAnimator.Get();
    // Has to be tested before the bridge is enabled below; afterwards an active object would
    // always fail the test and its agent would stay as it was.
    if (NavigationAgent* agent = navMeshAgent.Get(); agent && !(bridge && bridge->IsActiveAndEnabled()))
        agent->SetEnabled(true);
    if (bridge) bridge->SetEnabled(true);
    if (Rig* rig = aimRig.Get()) rig->SetEnabled(true);
    // Gives the character its one outer collider back once those of the limbs are off.
    if (auto* capsule = GetComponent<CapsuleCollider>()) capsule->SetEnabled(true);
}

}  // namespace Character
