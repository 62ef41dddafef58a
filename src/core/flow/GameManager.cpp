/*
 * Relays game phases and scene loads to subscribers through events. The Trigger methods log and
 * raise at once, keeping no record of the phase, so a subscriber that joins late misses what was
 * raised before. Scene loads arrive from the application while the component is enabled.
 */
#include "core/flow/GameManager.h"

#include <array>
#include <stdexcept>
#include <string>

#include "engine/base/Instance.h"
#include "engine/base/Log.h"

namespace Managers {

namespace {
// Order matters: a name's position plus one is its level number.
constexpr std::array<const char*, 6> LevelScenes{"Level 1", "Level 2", "Level 3", "Level 4", "Level 5", "Level 6"};
}

Ref<GameManager> GameManager::Instance() { return InstanceSlot<GameManager>(); }

void GameManager::OnCreate() {
    // An instance whose claim is refused stops here and is not kept across loads.
    if (!ClaimInstance(*this)) return;
    Application::Current().KeepAcrossLoads(Object());
}

void GameManager::OnEnable() { Application::Current().OnSceneLoaded.Add(this, &GameManager::OnSceneLoaded); }

void GameManager::OnDisable() { Application::Current().OnSceneLoaded.Remove(this, &GameManager::OnSceneLoaded); }

void GameManager::OnDestroy() { ReleaseInstance(*this); }

void GameManager::TriggerGameStart(std::int32_t levelIndex) {
    Log::Info("[GameManager] Game Start triggered for level {}", levelIndex);
    OnGameStart.Raise(levelIndex);
}

void GameManager::TriggerAllPlayersDead() {
    Log::Info("[GameManager] All Players Dead triggered");
    OnAllPlayersDead.Raise();
}

void GameManager::TriggerGameOver() {
    Log::Info("[GameManager] Game Over triggered");
    OnGameOver.Raise();
}

void GameManager::TriggerGameVictory() {
    Log::Info("[GameManager] Game Victory triggered");
    OnGameVictory.Raise();
}

std::int32_t GameManager::GetCurrentLevel() const {
    const std::string& name = Application::Current().ActiveScene().Name();
    // For "Level 3" the match is at index 2, so the result is 3. Names must match exactly.
    for (std::size_t i = 0; i < LevelScenes.size(); ++i)
        if (name == LevelScenes[i]) return static_cast<std::int32_t>(i + 1);
    throw std::out_of_range("Scene '" + name + "' is not mapped to a level index.");
}

void GameManager::QuitApplication() {
    Log::Info("[GameManager] Quitting application...");
    Application::Current().Quit();
}

void GameManager::OnSceneLoaded(Scene& scene, LoadSceneMode mode) {
    Log::Info("[GameManager] Scene loaded: {}", scene.Name());
    // Raised for every scene, and before the return to the menu is announced, so subscribers hear
    // of the load first.
    OnNewSceneLoaded.Raise(scene, mode);
    if (scene.Name() != "Main Menu") return;
    // The flag is true once the menu has loaded a first time. Loading Main Menu, Level 1, Main
    // Menu raises the return event once, on the third load. It lives in this object, so it must
    // survive scene loads to count correctly.
    if (_initialMainMenuLoad) {
        Log::Info("[GameManager] Returned to Main Menu");
        OnReturnedToMainMenu.Raise();
    } else {
        _initialMainMenuLoad = true;
        Log::Info("[GameManager] Initial Main Menu load - no event triggered");
    }
}

}  // namespace Managers
