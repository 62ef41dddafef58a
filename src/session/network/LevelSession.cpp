/*
 * Places players in a loaded level and takes a peer back to the main menu when its game or session
 * ends. Load notifications from the network controller lead to spawning on the server alone. Game
 * over and victory start a delayed return, manual calls return immediately, and a stopped server
 * sends a client peer to the menu. These paths share two flags and one routine handle that hold
 * back duplicate returns.
 */
#include "session/network/LevelSession.h"

#include "core/flow/GameManager.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/net/NetworkController.h"
#include "engine/scene/Application.h"
#include "session/network/NetworkDiscovery.h"

namespace UI::Network {

void NetworkSceneManagerHandler::OnSpawned() {
    // The controller is remembered so that OnDespawned detaches from the same instance, whatever
    // Instance() returns by then.
    subscribed_ = NetworkController::Instance();
    if (subscribed_) subscribed_->OnLoadComplete.Add(this, &NetworkSceneManagerHandler::OnLoadComplete);
}

void NetworkSceneManagerHandler::OnDespawned() {
    if (subscribed_) subscribed_->OnLoadComplete.Remove(this, &NetworkSceneManagerHandler::OnLoadComplete);
    subscribed_ = nullptr;
}

void NetworkSceneManagerHandler::OnLoadComplete(ClientId client, const std::string& sceneName, LoadSceneMode) {
    // A new level needs its name here, or its players are not spawned. The name test precedes the
    // server check, so clients log the warning too.
    if (sceneName != "Level 1" && sceneName != "Level 2") {
        Log::Warning("No spawn logic defined for scene: {}", sceneName);
        return;
    }
    // Only the server goes on, so peers do not each create their own copy of the player. An empty
    // list has to stop here because the next step takes a remainder by its size.
    if (!IsServer() || spawnPoints.empty()) return;
    // The index keeps counting and the remainder wraps it: with 4 points, index 3 gives the last
    // one and index 4 the first again.
    const Ref<SceneObject>& point = spawnPoints[static_cast<std::size_t>(nextSpawnIndex) % spawnPoints.size()];
    ++nextSpawnIndex;
    SceneObject& player = Instantiate(playerTemplate, point->Position(), point->Rotation());
    // Ties the object to the client, which lets OnClientDisconnected find it later through
    // PlayerObjectOf.
    if (auto* networked = player.GetComponent<::NetworkedObject>()) networked->SpawnAsPlayerObject(client, false);
}

void NetworkDisconnectHandler::OnEnable() {
    subscribed_ = NetworkController::Instance();
    if (subscribed_) {
        subscribed_->OnClientDisconnected.Add(this, &NetworkDisconnectHandler::OnClientDisconnected);
        subscribed_->OnServerStopped.Add(this, &NetworkDisconnectHandler::OnServerStopped);
    }
    if (auto game = Managers::GameManager::Instance()) {
        game->OnGameOver.Add(this, &NetworkDisconnectHandler::HandleGameOver);
        game->OnGameVictory.Add(this, &NetworkDisconnectHandler::HandleGameVictory);
    }
}

void NetworkDisconnectHandler::OnDisable() {
    if (subscribed_) {
        subscribed_->OnClientDisconnected.Remove(this, &NetworkDisconnectHandler::OnClientDisconnected);
        subscribed_->OnServerStopped.Remove(this, &NetworkDisconnectHandler::OnServerStopped);
        subscribed_ = nullptr;
    }
    if (auto game = Managers::GameManager::Instance()) {
        game->OnGameOver.Remove(this, &NetworkDisconnectHandler::HandleGameOver);
        game->OnGameVictory.Remove(this, &NetworkDisconnectHandler::HandleGameVictory);
    }
}

void NetworkDisconnectHandler::HandleGameOver() {
    if (_isReturningToMenu) {
        Log::Info("[Disconnect] Already returning to menu, ignoring duplicate game over call");
        return;
    }
    Log::Info("[Disconnect] Game over detected - returning to menu in {} seconds...", gameOverDelay);
    ScheduleReturn();
}

void NetworkDisconnectHandler::HandleGameVictory() {
    if (_isReturningToMenu) {
        Log::Info("[Disconnect] Already returning to menu, ignoring duplicate game victory call");
        return;
    }
    Log::Info("[Disconnect] Game victory detected - returning to menu in {} seconds...", gameOverDelay);
    ScheduleReturn();
}

// The flag goes up first and nothing in this class lowers it, so the first game over or victory
// wins and later ones are ignored. The stored handle lets OnServerStopped cancel the countdown.
void NetworkDisconnectHandler::ScheduleReturn() {
    _isReturningToMenu = true;
    if (_returnToMenuRoutine) StopRoutine(_returnToMenuRoutine);
    _returnToMenuRoutine = StartRoutine(ReturnAfterDelay());
}

Routine NetworkDisconnectHandler::ReturnAfterDelay() {
    co_await Wait::Seconds(gameOverDelay);
    ReturnToMainMenu();
}

// Skips the countdown and does not consult _isReturningToMenu, so it also works while a delayed
// return is pending.
void NetworkDisconnectHandler::TriggerGameOverReturn() {
    Log::Info("[Disconnect] Manual game over return triggered.");
    ReturnToMainMenu();
}

void NetworkDisconnectHandler::DisconnectAndReturnToMenu() {
    Log::Info("[Disconnect] Manual disconnect initiated.");
    ReturnToMainMenu();
}

void NetworkDisconnectHandler::ReturnToMainMenu() {
    Application& app = Application::Current();
    // Ends a late request, for example a countdown that runs out after the menu has already been
    // loaded.
    if (app.ActiveScene().Name() == mainMenuSceneName) {
        Log::Info("[Disconnect] Already in main menu scene");
        return;
    }
    // Set before Shutdown, so that a server-stopped notification arriving because of it does not
    // load the menu a second time.
    returned_ = true;
    auto manager = NetworkController::Instance();
    if (!manager) {
        Log::Warning("[Disconnect] No network manager exists: loading the menu directly.");
    } else {
        Log::Info("[Disconnect] ReturnToMainMenu called (IsServer: {}, IsClient: {})", Text::Bool(manager->IsServer()),
                  Text::Bool(manager->IsClient()));
        // Discovery stops before the session does, so a host no longer announces a game that is
        // about to end.
        if (auto* discovery = FindObjectOfType<NetworkDiscovery>()) {
            discovery->StopDiscovery();
            Log::Info("[Disconnect] Stopped NetworkDiscovery");
        }
        if (manager->IsServer() || manager->IsClient()) {
            if (manager->IsServer())
                Log::Info("[Disconnect] Server shutting down network for all clients...");
            else
                Log::Info("[Disconnect] Client disconnecting from server...");
            manager->Shutdown();
        } else {
            Log::Info("[Disconnect] Not connected to network, loading scene directly");
        }
    }
    Log::Info("[Disconnect] Loading scene: {}", mainMenuSceneName);
    app.LoadScene(mainMenuSceneName);
}

void NetworkDisconnectHandler::OnClientDisconnected(ClientId client) {
    Log::Info("[Disconnect] Client {} disconnected.", client);
    auto manager = NetworkController::Instance();
    if (!manager || !manager->IsServer()) return;
    // The host's own id means the session itself is ending, so announcing must not resume.
    if (client == manager->LocalClientId()) {
        Log::Info("[Disconnect] Host is shutting down.");
        return;
    }
    Log::Info("[Disconnect] Remote client {} left the game.", client);
    if (auto* player = manager->PlayerObjectOf(client)) {
        Log::Info("[Disconnect] Despawning player object for client {}", client);
        player->Despawn(true);
    }
    // A count of 1 is read as the host alone. NetworkDiscovery stops announcing when a remote
    // client joins, so it has to be started again here for the next one.
    if (manager->ConnectedClients().size() == 1) {
        Log::Info("[Disconnect] All clients disconnected.");
        if (auto* discovery = FindObjectOfType<NetworkDiscovery>()) {
            discovery->StartBroadcast();
            Log::Info("[Disconnect] Resumed broadcasting for new clients");
        }
    }
}

void NetworkDisconnectHandler::OnServerStopped(bool wasHost) {
    Log::Info("[Disconnect] Server stopped callback. Was host: {}", Text::Bool(wasHost));
    auto manager = NetworkController::Instance();
    // A host stops here, since its own return goes through ReturnToMainMenu.
    if (wasHost || !manager || manager->IsServer()) return;
    Log::Info("[Disconnect] Client detected server stopped. Returning to menu...");
    if (returned_) return;
    // Cancels a running countdown, which would otherwise ask for the menu again. Both flags then
    // make later game-over events and stop notifications end early.
    if (_returnToMenuRoutine) StopRoutine(_returnToMenuRoutine);
    _returnToMenuRoutine = {};
    _isReturningToMenu = true;
    returned_ = true;
    Log::Info("[Disconnect] Loading scene: {}", mainMenuSceneName);
    Application::Current().LoadScene(mainMenuSceneName);
}

}  // namespace UI::Network
