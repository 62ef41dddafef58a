#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Application.h"
#include "engine/ui/RectTransform.h"

class CloudSaveManager;
namespace Managers {
class GameManager;
}

namespace UI {

/// Shows toasts: short texts, plain or on a background, stacked under the screen's safe area. Each toast
/// closes and destroys itself through the animator on its template; a newer one pushes the older ones up.
class PopupMessageManager : public Component {
public:
    static Ref<PopupMessageManager> Instance();

    /// Each must hold a label and carry a PopupAnimator that closes and destroys it.
    Template textOnlyPopupTemplate;
    Template textWithBackgroundPopupTemplate;
    /// How far every older toast climbs when a new one is shown.
    float verticalSpacing = 100;

    void ShowPopupMessage(const std::string& message);
    /// `customDuration`, when above 0, replaces the time after which the template's toast closes.
    void ShowPopupMessage(const std::string& message, float customDuration);
    void ShowPopupMessageWithBackground(const std::string& message, float customDuration);
    void HideAllPopups();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void Show(const std::string& message, bool withBackground, float customDuration);
    void FindSafeArea();
    void HandleGameStart(std::int32_t level);
    void HandleGameVictory();
    void HandleGameOver();
    void HandleStatus(const std::string& status);
    void HandleSceneLoaded(Scene& scene, LoadSceneMode mode);

    Ref<RectTransform> _safeAreaTransform;
    std::vector<Ref<SceneObject>> _activePopups;
    Ref<Managers::GameManager> _hub;
    Ref<CloudSaveManager> _saves;
};

}  // namespace UI
