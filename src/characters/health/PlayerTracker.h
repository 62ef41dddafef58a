#pragma once

#include "engine/base/Ref.h"
#include "engine/net/NetworkedObject.h"
#include "engine/net/RemoteCall.h"
#include "engine/net/Replicated.h"

namespace Character {

class CharacterBasic;

/// The host's list of the level's player characters and its all-down rule: when every player is down it
/// tells every peer that they are all down, or, once every second chance is spent, that the game is over.
class PlayerTracker : public NetworkedComponent {
public:
    static Ref<PlayerTracker> Instance();

    void RegisterPlayer(CharacterBasic* player);
    void UnregisterPlayer(CharacterBasic* player);
    void CheckGameOverCondition();
    void ResetTracking();

    int PlayerCount() const { return _allPlayers.Count(); }
    /// The host has called the game over for this level.
    bool GameOverTriggered() const { return _gameOverTriggered; }

private:
    ReplicatedList<NetworkedObjectRef> _allPlayers{this};

public:
    CallToAll<> NotifyAllPlayersDeadClientRpc{this, "NotifyAllPlayersDeadClientRpc",
                                              &PlayerTracker::AllPlayersDeadNotified};
    CallToAll<> NotifyGameOverClientRpc{this, "NotifyGameOverClientRpc", &PlayerTracker::GameOverNotified};

protected:
    void OnCreate() override;
    void OnSpawned() override;
    void OnDestroy() override;

private:
    void AllPlayersDeadNotified();
    void GameOverNotified();

    bool _gameOverTriggered = false;
};

}  // namespace Character
