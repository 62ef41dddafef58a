/*
 * Turns a click on the button into leaving the session and loading the menu scene, with the route
 * chosen by the network role at the moment of the click. A host goes through a routine that waits,
 * stops discovery, shuts the network down and then loads the scene; a client shuts down at once.
 * With no manager or no session there is only discovery to stop before the load.
 */
#include "session/ui/QuitToMenuButton.h"

#include "engine/base/Log.h"
#include "engine/net/NetworkController.h"
#include "engine/scene/Application.h"
#include "engine/ui/Controls.h"
#include "session/network/NetworkDiscovery.h"

namespace UI {

void QuitToMenuButton::OnFirstFrame() {
    // A button assigned beforehand is kept; only an empty reference is filled from this object.
    if (!quitButton) quitButton = GetComponent<Button>();
    if (!quitButton) {
        Log::Error("[QuitToMenuButton] No button component found!");
        return;
    }
    quitButton->onClick.Add(this, &QuitToMenuButton::Quit);
}

void QuitToMenuButton::OnDestroy() {
    if (quitButton) quitButton->onClick.Remove(this, &QuitToMenuButton::Quit);
}

void QuitToMenuButton::Quit() {
    // The server question comes before the client one, so a peer that is both takes the host's
    // route.
    auto manager = NetworkController::Instance();
    if (!manager) {
        Log::Warning("[QuitToMenuButton] No network manager found.");
        LoadMenuDirectly();
    } else if (manager->IsServer()) {
        Log::Info("[QuitToMenuButton] Host is quitting - shutting down game for all players");
        Log::Info("[QuitToMenuButton] Host is quitting the game");
        StartRoutine(HostQuit());
    } else if (manager->IsClient()) {
        Log::Info("[QuitToMenuButton] Client is quitting - disconnecting from host");
        manager->Shutdown();
        LoadMenuDirectly();
    } else {
        Log::Warning("[QuitToMenuButton] Not connected to any session");
        LoadMenuDirectly();
    }
}

Routine QuitToMenuButton::HostQuit() {
    co_await Wait::Seconds(HostQuitDelay);
    Log::Info("[QuitToMenuButton] Shutting down network and returning to menu");
    // Discovery and the controller are looked up after the wait, because either may have gone in
    // the meantime.
    if (auto* discovery = FindObjectOfType<Network::NetworkDiscovery>()) discovery->StopDiscovery();
    if (auto manager = NetworkController::Instance()) manager->Shutdown();
    LoadMenu();
}

void QuitToMenuButton::LoadMenuDirectly() {
    Log::Info("[QuitToMenuButton] Loading main menu directly");
    if (auto* discovery = FindObjectOfType<Network::NetworkDiscovery>()) discovery->StopDiscovery();
    LoadMenu();
}

void QuitToMenuButton::LoadMenu() { Application::Current().LoadScene(mainMenuSceneName); }

}  // namespace UI
