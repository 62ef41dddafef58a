/*
 * Opens modal windows and fills in their texts. The manager builds a window from its template
 * under the safe area and hands title and message to the PopupWindow on it. From then on the
 * window looks after itself: both buttons lead to Close, which destroys its object.
 */
#include "core/ui/PopupWindow.h"

#include "engine/base/Instance.h"
#include "engine/base/Log.h"
#include "engine/scene/Application.h"

namespace UI {

void PopupWindow::OnCreate() {
    if (closeButton)
        closeButton->onClick.Add(this, &PopupWindow::Close);
    else
        Log::Warning("Close Button reference is missing.");
    if (okButton)
        okButton->onClick.Add(this, &PopupWindow::Close);
    else
        Log::Warning("OK Button reference is missing.");
}

// A missing label costs only its own text; the other one is still set.
void PopupWindow::Initialize(const std::string& title, const std::string& message) {
    if (titleText)
        titleText->SetText(title);
    else
        Log::Warning("titleText is not assigned on the PopupWindow of {}.", Object().Name());
    if (messageText)
        messageText->SetText(message);
    else
        Log::Warning("messageText is not assigned on the PopupWindow of {}.", Object().Name());
}

void PopupWindow::Close() { Destroy(Object()); }

Ref<PopupWindowMessageManager> PopupWindowMessageManager::Instance() {
    return InstanceSlot<PopupWindowMessageManager>();
}

void PopupWindowMessageManager::OnCreate() {
    // A component that does not get the instance slot is not marked to be kept across loads.
    if (!ClaimInstance(*this)) return;
    Application::Current().KeepAcrossLoads(Object());
}

void PopupWindowMessageManager::ShowPopupWindow(const std::string& title, const std::string& message) {
    // Filled on first use and looked up again whenever the reference is empty, since the manager
    // outlives scene loads and a scene's safe area may not.
    if (!_safeAreaTransform) {
        Log::Warning("SafeArea transform not found. Please ensure a SafeArea component is present in the scene.");
        SafeArea* area = FindObjectOfType<SafeArea>();
        _safeAreaTransform = area ? area->GetComponent<RectTransform>() : nullptr;
        if (!_safeAreaTransform) {
            Log::Error("SafeArea component is missing in the scene. Cannot display popup window.");
            return;
        }
    }
    if (!popupWindowTemplate) {
        Log::Warning("popupWindowTemplate is not assigned on PopupWindowMessageManager of {}.", Object().Name());
        return;
    }
    SceneObject& window = Instantiate(popupWindowTemplate, &_safeAreaTransform->Object());
    if (auto* popup = window.GetComponent<PopupWindow>())
        popup->Initialize(title, message);
    else
        Log::Warning("The popup window template {} has no PopupWindow component.", popupWindowTemplate.Name());
}

}  // namespace UI
