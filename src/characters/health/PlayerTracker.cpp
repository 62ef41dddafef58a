/*
 * Decides on the host when the level's players are all down. Registering a player stores a network
 * reference in a replicated list and hooks that player's death and second-chance events to one
 * shared check; unregistering runs the check again. The check reads current health and flags
 * afresh, then sends one of two calls to all peers, whose handlers pass it on to the game manager.
 * Once game over is called, further checks stop until a spawn or a reset clears the flag.
 */
#include "characters/health/PlayerTracker.h"

#include "characters/health/HealthSystem.h"
#include "characters/hub/CharacterBasic.h"
#include "core/flow/GameManager.h"
#include "engine/base/Instance.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/SceneObject.h"

namespace Character {

using Managers::GameManager;

Ref<PlayerTracker> PlayerTracker::Instance() { return InstanceSlot<PlayerTracker>(); }

void PlayerTracker::OnCreate() {
    if (!ClaimInstance(*this)) return;
}

void PlayerTracker::OnSpawned() {
    if (!IsServer()) {
        SetEnabled(false);  // the notices still reach it
        return;
    }
    _gameOverTriggered = false;
    Log::Info("[PlayerTracker] Network spawned on server");
}

void PlayerTracker::OnDestroy() { ReleaseInstance(*this); }

// The player needs its networked object before this call, because the list holds references to
// that object. A player already listed is turned away before the handlers are added, so a repeated
// call does not hook the check twice.
void PlayerTracker::RegisterPlayer(CharacterBasic* player) {
    if (!IsServer() || !player || !player->NetworkedObject()) return;
    const NetworkedObjectRef reference(*player->NetworkedObject());
    if (_allPlayers.Contains(reference)) {
        Log::Warning("[PlayerTracker] Player {} already registered", player->Object().Name());
        return;
    }
    _allPlayers.Add(reference);
    Log::Info("[PlayerTracker] Player registered: {}. Total: {}", player->Object().Name(), _allPlayers.Count());
    if (auto* health = player->HealthSystem()) {
        health->OnDeath.Add(this, [this] { CheckGameOverCondition(); });
        health->OnSecondChanceUsedChanged.Add(this, [this] { CheckGameOverCondition(); });
    }
}

void PlayerTracker::UnregisterPlayer(CharacterBasic* player) {
    if (!IsServer() || !player || !player->NetworkedObject()) return;
    const NetworkedObjectRef reference(*player->NetworkedObject());
    // Removes the matching entry and returns at once, so the shifted indices are not read again. A
    // player who was not listed falls out of the loop without a check.
    for (int i = _allPlayers.Count() - 1; i >= 0; --i) {
        if (_allPlayers[i] != reference) continue;
        _allPlayers.RemoveAt(i);
        Log::Info("[PlayerTracker] Player unregistered: {}. Remaining: {}", player->Object().Name(),
                  _allPlayers.Count());
        // Those left may all be down now; nobody decides for a game that is ending anyway.
        if (!Application::Current().QuitRequested()) CheckGameOverCondition();
        return;
    }
}

void PlayerTracker::ResetTracking() {
    if (!IsServer()) return;
    _allPlayers.Clear();
    _gameOverTriggered = false;
    Log::Info("[PlayerTracker] Tracking reset");
}

void PlayerTracker::CheckGameOverCondition() {
    Log::Info("[PlayerTracker] Checking game over condition");
    if (!IsServer()) return;
    if (_gameOverTriggered) {
        Log::Info("[PlayerTracker] Game over already triggered");
        return;
    }
    if (_allPlayers.Count() == 0) {
        Log::Warning("[PlayerTracker] No players to check");
        return;
    }

    // Both flags start true and a single counterexample clears them. With two players dead and one
    // second chance used, allDead stays true but allUsed turns false, so the all-dead notice goes
    // out. If both are still dead when the other flag is set, that event runs this check again and
    // game over follows.
    int total = 0, alive = 0, dead = 0;
    bool allDead = true, allUsed = true;
    for (const NetworkedObjectRef& reference : _allPlayers) {
        ::NetworkedObject* object = reference.Resolve();
        // An entry that no longer resolves, or that lacks a character or health, is left out of
        // the totals and cannot hold up the decision.
        if (!object) continue;
        auto* character = object->GetComponent<CharacterBasic>();
        Character::HealthSystem* health = character ? character->HealthSystem() : nullptr;
        if (!health) continue;
        ++total;
        const bool isDead = health->NetworkCurrentHealth() <= 0;
        const bool used = health->IsSecondChanceUsed();
        ++(isDead ? dead : alive);
        allDead = allDead && isDead;
        allUsed = allUsed && used;
        Log::Info("[PlayerTracker] Player {}: Dead={}, SecondChanceUsed={}", object->Object().Name(),
                  Text::Bool(isDead), Text::Bool(used));
    }
    Log::Info("[PlayerTracker] Death check - Alive: {}/{}, Dead: {}/{}, AllSecondChanceUsed: {}", alive, total, dead,
              total, Text::Bool(allUsed));

    // The test of total matters because allDead is still true when every entry was skipped.
    if (total == 0 || !allDead) return;
    if (allUsed) {
        // Set before the call goes out, so a check started during its delivery stops at the guard
        // above. The other branch sets no flag, so a later check may send the all-dead notice
        // again.
        _gameOverTriggered = true;
        Log::Info("[PlayerTracker] ALL PLAYERS DEAD & ALL SECOND CHANCES USED - Triggering Game Over!");
        NotifyGameOverClientRpc();
    } else {
        Log::Info("[PlayerTracker] All players dead but some have second chances left - Triggering AllPlayersDead");
        NotifyAllPlayersDeadClientRpc();
    }
}

void PlayerTracker::AllPlayersDeadNotified() {
    Log::Info("[PlayerTracker] All players dead notification received");
    if (auto hub = GameManager::Instance())
        hub->TriggerAllPlayersDead();
    else
        Log::Error("[PlayerTracker] GameManager.Instance is NULL!");
}

void PlayerTracker::GameOverNotified() {
    Log::Info("[PlayerTracker] Game Over notification received");
    if (auto hub = GameManager::Instance())
        hub->TriggerGameOver();
    else
        Log::Error("[PlayerTracker] GameManager.Instance is NULL!");
}

}  // namespace Character
