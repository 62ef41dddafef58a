#include "content/ui/Popups.h"

#include "content/ui/Palette.h"
#include "content/ui/Styles.h"
#include "core/ui/PopupMessageManager.h"
#include "core/ui/PopupWindow.h"
#include "core/ui/UIAnimator.h"

namespace Content {

namespace {

using namespace Styles;
using UI::Animator::PopupAnimator;

/// A toast low on the screen that pops in, stays `seconds` and closes itself.
Template ToastTemplate(bool withBackground, float seconds) {
    return Template(withBackground ? "Banner Toast" : "Toast", [withBackground, seconds](SceneObject& root) {
        auto& rect = root.AddComponent<RectTransform>();
        rect.Place({0.5f, 0}, {980, 88}, {0, 110});
        if (withBackground) {
            auto& back = root.AddComponent<Image>();
            back.color = Palette::Panel;
            back.cornerRadius = 44;
            back.raycastTarget = false;
        }
        Text(root, "", withBackground ? 48 : 40, withBackground ? Palette::Accent : Palette::Text,
             TextAnchor::MiddleCenter, 12);
        auto& animator = root.AddComponent<PopupAnimator>();
        animator.itemsToPopUp = std::vector<Ref<RectTransform>>{&rect};
        animator.duration = 0.3f;
        animator.autoCloseIn = seconds;
        animator.destroyOnClose = true;
    });
}

/// A window over a dimmer that keeps the screen under it from being pressed.
Template WindowTemplate() {
    return Template("Popup Window", [](SceneObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        Blocker(root);
        Image& panel = Panel(root, "Window", {0.5f, 0.5f}, {940, 500});
        RectTransform& title = Box(panel.Object(), "Title", {0.5f, 1}, {820, 90}, {0, -75});
        RectTransform& message = Box(panel.Object(), "Message", {0.5f, 0.5f}, {820, 190}, {0, 15});
        auto& window = root.AddComponent<UI::PopupWindow>();
        window.titleText = &Text(title.Object(), "", 58, Palette::Accent);
        window.messageText = &Text(message.Object(), "", 38, Palette::Text);
        window.closeButton =
            &MenuButton(panel.Object(), "Close", "X", {1, 1}, {84, 84}, {-56, -56}, Palette::PanelEdge, nullptr);
        window.okButton =
            &MenuButton(panel.Object(), "OK", "OK", {0.5f, 0}, {300, 100}, {0, 75}, Palette::Accent, nullptr);
        auto& animator = root.AddComponent<PopupAnimator>();
        animator.itemsToPopUp = std::vector<Ref<RectTransform>>{panel.GetComponent<RectTransform>()};
        animator.duration = 0.35f;
    });
}

}  // namespace

void PopupServices(Scene& scene) {
    SceneObject& object = scene.AddObject("Popups");
    auto& toasts = object.AddComponent<UI::PopupMessageManager>();
    toasts.textOnlyPopupTemplate = ToastTemplate(false, 2.2f);
    toasts.textWithBackgroundPopupTemplate = ToastTemplate(true, 2.6f);
    object.AddComponent<UI::PopupWindowMessageManager>().popupWindowTemplate = WindowTemplate();
}

}  // namespace Content
