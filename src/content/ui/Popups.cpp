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

/// A toast that pops in where the scene wants it, stays `seconds` and closes itself.
Template ToastTemplate(bool withBackground, float seconds, ToastPlace place) {
    return Template(withBackground ? "Banner Toast" : "Toast", [withBackground, seconds, place](SceneObject& root) {
        auto& rect = root.AddComponent<RectTransform>();
        constexpr float height = 80;
        // It pops from its centre; the place names its top edge, its left edge too when anchored at the left.
        rect.Place(place.anchor, {place.width, height},
                   place.position + Vector2{place.width * (0.5f - place.anchor.x), -height * 0.5f});
        rect.pivot = {0.5f, 0.5f};
        // Every toast stands on a plate, so that it reads over the level as well as over the menu.
        auto& back = root.AddComponent<Image>();
        back.color = withBackground ? Palette::Panel : Palette::Night.WithAlpha(0.92f);
        back.cornerRadius = 40;
        back.raycastTarget = false;
        Label& text = Text(root, "", withBackground ? 46 : 36, withBackground ? Palette::Accent : Palette::Text,
                           TextAnchor::MiddleCenter, 12);
        text.wrap = false;
        text.shrinkToFit = true;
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
            &MenuButton(panel.Object(), "Close", "\u2715", {1, 1}, {84, 84}, {-22, -22}, Palette::PanelEdge, nullptr);
        window.okButton =
            &MenuButton(panel.Object(), "OK", "OK", {0.5f, 0}, {300, 100}, {0, 75}, Palette::Accent, nullptr);
        auto& animator = root.AddComponent<PopupAnimator>();
        animator.itemsToPopUp = std::vector<Ref<RectTransform>>{panel.GetComponent<RectTransform>()};
        animator.duration = 0.35f;
    });
}

}  // namespace

void PopupServices(Scene& scene, ToastPlace place) {
    // The toasts belong to the scene, each scene placing them its own way; the window service on its own object
    // is kept across loads from the first scene on, and a later scene's copy ends itself.
    auto& toasts = scene.AddObject("Toasts").AddComponent<UI::PopupMessageManager>();
    toasts.textOnlyPopupTemplate = ToastTemplate(false, 2.2f, place);
    toasts.textWithBackgroundPopupTemplate = ToastTemplate(true, 2.6f, place);
    scene.AddObject("Popup Windows").AddComponent<UI::PopupWindowMessageManager>().popupWindowTemplate =
        WindowTemplate();
}

}  // namespace Content
