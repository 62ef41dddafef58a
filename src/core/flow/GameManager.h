#pragma once

#include <cstdint>

#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/scene/Application.h"

namespace Managers {

/// The persistent hub through which the game announces the phases of a level and every scene load.
class GameManager : public Component {
public:
    static Ref<GameManager> Instance();

    Event<std::int32_t> OnGameStart;
    Event<> OnAllPlayersDead;
    Event<> OnGameOver;
    /// Raised on the host only.
    Event<> OnGameVictory;
    /// "Main Menu" has been loaded again after the first time.
    Event<> OnReturnedToMainMenu;
    Event<Scene&, LoadSceneMode> OnNewSceneLoaded;

    void TriggerGameStart(std::int32_t levelIndex);
    void TriggerAllPlayersDead();
    void TriggerGameOver();
    void TriggerGameVictory();
    /// The level number of the active scene; throws std::out_of_range for a scene that is not a level.
    std::int32_t GetCurrentLevel() const;
    void QuitApplication();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(Scene& scene, LoadSceneMode mode);

    bool _initialMainMenuLoad = false;
};

}  // namespace Managers
