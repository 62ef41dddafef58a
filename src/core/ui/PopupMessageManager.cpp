/*
 * Shows short toasts under the safe area, for direct callers as well as for game events and save
 * status texts it subscribes to. All of these end in Show, which lifts the toasts still alive,
 * builds a new one from a template and records it. The toasts close themselves, so the list is
 * cleared of empty references once a frame. The safe area is looked up on creation and again after
 * a scene load; without it Show refuses.
 */
#include "core/ui/PopupMessageManager.h"

#include "core/flow/GameManager.h"
#include "core/ui/UIAnimator.h"
#include "engine/base/Instance.h"
#include "engine/base/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "progression/save/CloudSaveManager.h"

namespace UI {

Ref<PopupMessageManager> PopupMessageManager::Instance() { return InstanceSlot<PopupMessageManager>(); }

// Overwrites the old reference even when nothing is found, so that Show reports an error instead
// of using a safe area of an earlier scene.
void PopupMessageManager::FindSafeArea() {
    SafeArea* area = FindObjectOfType<SafeArea>();
    _safeAreaTransform = area ? area->GetComponent<RectTransform>() : nullptr;
}

void PopupMessageManager::OnCreate() {
    FindSafeArea();
    if (!ClaimInstance(*this)) return;
    if (!_safeAreaTransform) {
        // A second try by object name, for a scene where the lookup by component gave nothing.
        SceneObject* named = Application::Current().FindObject("SafeArea");
        _safeAreaTransform = named ? named->GetComponent<RectTransform>() : nullptr;
        if (!_safeAreaTransform) {
            Log::Error("SafeArea not found in the scene! Please assign it manually.");
            return;
        }
    }
    if (!textOnlyPopupTemplate)
        Log::Error("textOnlyPopupTemplate is not assigned on PopupMessageManager of {}.", Object().Name());
    if (!textWithBackgroundPopupTemplate)
        Log::Error("textWithBackgroundPopupTemplate is not assigned on PopupMessageManager of {}.", Object().Name());
}

void PopupMessageManager::OnFirstFrame() {
    // The hub and the save manager are kept in members so that OnDestroy unsubscribes from the
    // same objects it subscribed to, whatever the instances are by then.
    if ((_hub = Managers::GameManager::Instance())) {
        _hub->OnNewSceneLoaded.Add(this, &PopupMessageManager::HandleSceneLoaded);
        _hub->OnGameOver.Add(this, &PopupMessageManager::HandleGameOver);
        _hub->OnGameVictory.Add(this, &PopupMessageManager::HandleGameVictory);
        _hub->OnGameStart.Add(this, &PopupMessageManager::HandleGameStart);
    }
    if ((_saves = CloudSaveManager::Instance())) _saves->OnStatusUpdated.Add(this, &PopupMessageManager::HandleStatus);
}

void PopupMessageManager::OnDestroy() {
    if (_hub) {
        _hub->OnNewSceneLoaded.Remove(this, &PopupMessageManager::HandleSceneLoaded);
        _hub->OnGameOver.Remove(this, &PopupMessageManager::HandleGameOver);
        _hub->OnGameVictory.Remove(this, &PopupMessageManager::HandleGameVictory);
        _hub->OnGameStart.Remove(this, &PopupMessageManager::HandleGameStart);
    }
    if (_saves) _saves->OnStatusUpdated.Remove(this, &PopupMessageManager::HandleStatus);
    ReleaseInstance(*this);
}

void PopupMessageManager::OnFrame() {
    std::erase_if(_activePopups, [](const Ref<SceneObject>& toast) { return !toast; });
}

// A duration of 0 leaves the template's own close time in force.
void PopupMessageManager::ShowPopupMessage(const std::string& message) { Show(message, false, 0); }

void PopupMessageManager::ShowPopupMessage(const std::string& message, float customDuration) {
    Show(message, false, customDuration);
}

void PopupMessageManager::ShowPopupMessageWithBackground(const std::string& message, float customDuration) {
    Show(message, true, customDuration);
}

void PopupMessageManager::HideAllPopups() {
    // Skips the toasts' closing animation.
    for (const Ref<SceneObject>& toast : _activePopups)
        if (toast) Destroy(*toast);
    _activePopups.clear();
}

// Text, safe area and template are checked before the older toasts are moved, so a message refused
// for one of these leaves the stack as it was.
void PopupMessageManager::Show(const std::string& message, bool withBackground, float customDuration) {
    if (message.empty()) {
        Log::Warning("Cannot show popup with empty message!");
        return;
    }
    if (!_safeAreaTransform) {
        Log::Error("SafeArea is not initialized!");
        return;
    }
    Template source = withBackground ? textWithBackgroundPopupTemplate : textOnlyPopupTemplate;
    if (!source) {
        Log::Error("The popup template is not assigned (with background: {}).", withBackground);
        return;
    }
    // The wrapper builds the original template first, as the animator exists only then, and writes
    // the time before PopupAnimator reads it on being enabled. It captures the original by value
    // because the local variable is replaced by the wrapper.
    if (customDuration > 0) {
        // The toast's own close time, set before its animator starts counting.
        source = Template(source.Name(), [source, customDuration](SceneObject& root) {
            source.Build(root);
            if (auto* animator = root.GetComponent<Animator::PopupAnimator>()) animator->autoCloseIn = customDuration;
        });
    }
    // The newest toast takes the template's own place. With a spacing of 100 and all toasts still
    // open, three messages leave the first 200 and the second 100 above where they began.
    for (const Ref<SceneObject>& older : _activePopups)
        if (older)
            if (auto* rect = older->GetComponent<RectTransform>()) rect->anchoredPosition.y += verticalSpacing;

    SceneObject& toast = Instantiate(source, &_safeAreaTransform->Object());
    toast.SetName(withBackground ? "PopupMessageWithBackground" : "PopupMessageTextOnly");
    Label* label = toast.GetComponentInChildren<Label>(true);
    if (!label) {
        Log::Error("The popup template {} has no text label.", source.Name());
        Destroy(toast);
        return;
    }
    label->SetText(message);
    // Recorded last, so a toast destroyed for want of a label does not enter the list.
    _activePopups.emplace_back(toast);
}

void PopupMessageManager::HandleGameStart(std::int32_t level) {
    ShowPopupMessageWithBackground("Level " + std::to_string(level), 0);
}
void PopupMessageManager::HandleGameVictory() { ShowPopupMessageWithBackground("Level Complete!", 0); }
void PopupMessageManager::HandleGameOver() { ShowPopupMessageWithBackground("Game Over!", 0); }
void PopupMessageManager::HandleStatus(const std::string& status) { ShowPopupMessage(status); }
void PopupMessageManager::HandleSceneLoaded(Scene&, LoadSceneMode) { FindSafeArea(); }

}  // namespace UI
