#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/net/NetworkedComponent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace UI::Network {

/// On the host, spawns each peer's player character at the next spawn point in turn as soon as that peer
/// has finished loading the level.
class NetworkSceneManagerHandler : public NetworkedComponent {
public:
    Template playerTemplate;
    std::vector<Ref<SceneObject>> spawnPoints;
    /// The players spawned so far by this handler.
    std::int32_t nextSpawnIndex = 0;

protected:
    void OnSpawned() override;
    void OnDespawned() override;

private:
    void OnLoadComplete(ClientId client, const std::string& sceneName, LoadSceneMode mode);
    Ref<NetworkController> subscribed_;
};

/// Brings its peer back to the main menu: `gameOverDelay` seconds after game over or victory, at once when
/// the session's server stops; and lets a host that is left alone announce itself again.
class NetworkDisconnectHandler : public Component {
public:
    std::string mainMenuSceneName = "Main Menu";
    float gameOverDelay = 3;

    void HandleGameOver();
    void HandleGameVictory();
    void TriggerGameOverReturn();
    void DisconnectAndReturnToMenu();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ScheduleReturn();
    Routine ReturnAfterDelay();
    void ReturnToMainMenu();
    void OnClientDisconnected(ClientId client);
    void OnServerStopped(bool wasHost);

    bool _isReturningToMenu = false;
    bool returned_ = false;  // the return step has run on this peer
    RoutineHandle _returnToMenuRoutine;
    Ref<NetworkController> subscribed_;
};

}  // namespace UI::Network
