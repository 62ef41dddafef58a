#pragma once

#include <memory>
#include <string>
#include <vector>

#include "characters/hub/CharacterType.h"
#include "characters/weapons/WeaponType.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/net/RemoteCall.h"
#include "engine/net/Replicated.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "session/network/NetworkString.h"

struct AnimationEvent;
class CharacterController;
class Collider;
class NavigationAgent;
class ParticleSystem;
class Rig;
class RigidBody;
class SkinnedMeshRenderer;

namespace General {
class SkinDatabase;
}

namespace Pooling::Spawners {
class ProjectileSpawner;
}

namespace Character {

class HealthSystem;
class CharacterAbilityPoints;
class CharacterAnimator;
class WeaponSelector;

namespace States {
class IState;
}
namespace Strategies::Movement {
class MovementStrategy;
}
namespace Strategies::Aim {
class AimStrategy;
}
namespace Strategies::Attack {
class AttackStrategy;
}

/// The networked centre of every character, player or enemy: its type, its companions on the same
/// object and its state machine. The host keeps its player characters on the level's tracker.
class CharacterBasic : public NetworkedComponent {
public:
    CharacterBasic();
    ~CharacterBasic() override;

    // State management
    const std::shared_ptr<States::IState>& CurrentState() const { return currentState_; }
    const std::shared_ptr<States::IState>& PreviousState() const { return previousState_; }
    /// Raised by SetState with the new current state.
    Event<States::IState*> OnStateChanged;
    /// The only way to change state once the first one is set.
    void SetState(std::shared_ptr<States::IState> state);

    /// The strategies of the character's type, made at spawn; walkers and runners have no aim.
    Strategies::Movement::MovementStrategy* MovementStrategy() const { return movementStrategy_.get(); }
    Strategies::Aim::AimStrategy* AimStrategy() const { return aimStrategy_.get(); }
    Strategies::Attack::AttackStrategy* AttackStrategy() const { return attackStrategy_.get(); }
    /// The local position at the start of the owner's last frame.
    Vector3 PreviousPosition() const { return previousPosition_; }
    void SetPreviousPosition(Vector3 position) { previousPosition_ = position; }

    // Character's core properties
    CharacterType characterType = CharacterType::Turret;
    LayerMask opponentLayerMask = 0;
    LayerMask obstacleLayerMask = 0;
    Ref<Character::CharacterAbilityPoints> characterAbilityPoints;
    Ref<Character::HealthSystem> healthSystem;
    /// Moves the player.
    Ref<CharacterController> controller;

    // AI specific properties
    int attackDamage = 0;
    float chaseRadius = 15;
    float attackRadius = 1;
    float attackHemisphereAngle = 120;  ///< degrees, 45 to 180
    /// The opponent an enemy chases and attacks.
    Ref<SceneObject> NearbyTarget;
    Ref<NavigationAgent> navMeshAgent;

    // Character's aim related
    Ref<SceneObject> aimTarget;
    /// The point the aim rig holds; a shot that starts behind a wall is tested along the way to it.
    Ref<SceneObject> aimTargetHolder;
    /// A free marker where the aim stick points.
    Ref<SceneObject> aimTargetDestination;
    /// The aim target's rest position in the world.
    Ref<SceneObject> aimTargetOriginalPosition;

    // Animation related
    Ref<Character::CharacterAnimator> characterAnimator;

    // Weaponry
    Ref<Character::WeaponSelector> weaponSelector;
    Ref<Pooling::Spawners::ProjectileSpawner> projectileSpawner;

    /// Its weight follows the replicated rig weight.
    Ref<Rig> aimRig;

    /// Raised on every peer around a dash.
    Event<> OnDashStart;
    Event<> OnDashEnd;

    /// Raised on the owner only, by the special-attack states.
    Event<> OnSpecialAttackStart;
    Event<> OnSpecialAttackEnd;
    void TriggerSpecialAttackStart() { OnSpecialAttackStart.Raise(); }
    void TriggerSpecialAttackEnd() { OnSpecialAttackEnd.Raise(); }

    bool isExplosiveCharacter = false;
    Ref<ParticleSystem> explosionEffect;

    // Skin synchronization
    Ref<SkinnedMeshRenderer> characterMeshRenderer;
    std::shared_ptr<const General::SkinDatabase> skinDatabase;

    // Overhead UI
    /// The name and health bar shown over other players' characters; it carries an OverheadHealthBar.
    Template overheadUITemplate;

    // Kept in step between the peers; the owner writes them.
    Replicated<float> rigWeight{this, 0.0f, WrittenBy::Owner};
    Replicated<UI::Network::NetworkString> networkEquippedSkinId{this, {}, WrittenBy::Owner};
    Replicated<UI::Network::NetworkString> networkPlayerName{this, {}, WrittenBy::Owner};

    float GetRigWeight() const { return rigWeight; }
    /// Written by the owner; elsewhere it does nothing.
    void SetRigWeight(float weight);
    const std::string& PlayerName() const { return networkPlayerName.Value().value; }
    /// Raise the event here at once, then on every other peer through the host.
    void TriggerDashStart();
    void TriggerDashEnd();
    /// On the host: throws the character into ragdoll on every peer, with the last recorded hit.
    void EnableRagDoll();
    /// Asks the host to take every peer's copy out of ragdoll.
    void DisableRagDoll();
    /// Puts the skin's mesh on the character.
    void ApplySkinById(const std::string& skinId);

    /// Target of an animation event: a copy of the template at the character's position.
    SceneObject* Instantiation(const Template& source);
    /// On the host only, destroys the target after the delay.
    void Destruction(SceneObject* target, float delay);
    /// Switches off every collected ragdoll collider below the character's own object.
    void DisableColliders();
    /// The K key: the owner asks the host for a lethal hit on its own character.
    void Suicide();

    /// The blow or special shot of an attack clip: for a player on every peer, for anyone on the host.
    void Attack();

    /// The companion, or empty with an error naming this character.
    Character::HealthSystem* HealthSystem() const;
    Pooling::Spawners::ProjectileSpawner* ProjectileSpawner() const;
    Character::CharacterAnimator* CharacterAnimator() const;
    Character::CharacterAbilityPoints* CharacterAbilityPoints() const;
    Character::WeaponSelector* WeaponSelector() const;
    ::CharacterController* Controller() const;

    void OnDrawEditorAids(EditorAids& aids) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnSpawned() override;
    void OnDespawned() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    void SwitchState();
    void OnRevive();
    /// Makes the movement, aim and attack of the character's type.
    void CreateStrategies();
    void OnAnimationEvent(const AnimationEvent& animationEvent);

    // Network sync
    void RigWeightChanged(float previous, float current);
    void EquippedSkinIdChanged(UI::Network::NetworkString previous, UI::Network::NetworkString current);
    /// The owner's spawn: the energy, the interface, the game start, the listener, the skin and the name.
    void InitializeOwner();
    void ApplyEquippedSkinFromCloud();
    void ApplyDefaultSkin();
    void SetPlayerNameFromCloud();
    void ShowOverheadBar();
    void DashStartRequested();
    void DashStarted(Packed<std::uint64_t> senderClientId);
    void DashEndRequested();
    void DashEnded(Packed<std::uint64_t> senderClientId);
    void RagDollEnabled(Vector3 hitDirection, float hitForce, WeaponType weaponType);
    void RagDollDisableRequested();
    void RagDollDisabled();
    /// Whether this echo of a dash is the owner's own, which raised its event already.
    bool IsOwnEcho(std::uint64_t senderClientId) const;
    bool IsRagDollPart(const Component& part) const { return &part.Object() != &Object(); }

    CallToHost<> TriggerDashStartServerRpc{this, "TriggerDashStartServerRpc", &CharacterBasic::DashStartRequested,
                                           Sender::Owner};
    CallToAll<Packed<std::uint64_t>> TriggerDashStartClientRpc{this, "TriggerDashStartClientRpc",
                                                               &CharacterBasic::DashStarted};
    CallToHost<> TriggerDashEndServerRpc{this, "TriggerDashEndServerRpc", &CharacterBasic::DashEndRequested,
                                         Sender::Owner};
    CallToAll<Packed<std::uint64_t>> TriggerDashEndClientRpc{this, "TriggerDashEndClientRpc",
                                                             &CharacterBasic::DashEnded};
    CallToAll<Vector3, float, WeaponType> EnableRagDollClientRpc{this, "EnableRagDollClientRpc",
                                                                 &CharacterBasic::RagDollEnabled};
    CallToHost<> DisableRagDollServerRpc{this, "DisableRagDollServerRpc", &CharacterBasic::RagDollDisableRequested};
    CallToAll<> DisableRagDollClientRpc{this, "DisableRagDollClientRpc", &CharacterBasic::RagDollDisabled};

    std::shared_ptr<States::IState> currentState_;
    std::shared_ptr<States::IState> previousState_;
    std::unique_ptr<Strategies::Movement::MovementStrategy> movementStrategy_;
    std::unique_ptr<Strategies::Aim::AimStrategy> aimStrategy_;
    std::unique_ptr<Strategies::Attack::AttackStrategy> attackStrategy_;
    Vector3 previousPosition_{0, 0, 0};
    std::vector<RigidBody*> _ragDollRigidbodies;
    std::vector<Collider*> _ragDollColliders;
};

}  // namespace Character
