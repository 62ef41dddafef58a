/*
 * Builds the hint as a small tree of transparent graphics and plays one clip over it. The builder
 * lays out the ripple, the finger and the caption, then adds an animator that rests until the
 * "TapAnimation" trigger. The clip finds its parts by their paths below the hint, so the names
 * given in the builder and the paths in the controller have to agree. All hints share one
 * controller, while each has its own animator.
 */
#include "content/ui/TapHint.h"

#include <memory>

#include "content/ui/Palette.h"
#include "content/ui/Styles.h"
#include "core/ui/GeneralAnimator.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"

namespace Content {

namespace {

// Writes only the alpha, so a part keeps the tint it was built with; a part without a graphic is
// passed over.
void Fade(SceneObject& part, float alpha) {
    if (auto* graphic = part.GetComponent<Graphic>()) graphic->color.a = alpha;
}

void Grow(SceneObject& part, float scale) { part.SetLocalScale({scale, scale, 1}); }

constexpr float Taps[] = {0.4f, 1.5f, 2.6f};  // seconds into the clip
constexpr float Length = 3.6f;

/// Resting before its trigger: every part clear. Tapping: the caption and the fingertip fade in, the tip
/// presses down at each tap while a ring swells out from it and fades, then all fade out and the hint hides.
std::shared_ptr<const AnimatorController> TapController() {
    // Made on the first call and handed out as const afterwards, so nothing that belongs to a
    // single hint may be kept in it.
    static const auto controller = [] {
        auto rest = AnimationClip::Make("Rest", 1)
                        .Value("Finger", "alpha", {{0, 0}}, Fade)
                        .Value("Ripple", "alpha", {{0, 0}}, Fade)
                        .Value("Caption/Shadow", "alpha", {{0, 0}}, Fade)
                        .Value("Caption/Text", "alpha", {{0, 0}}, Fade)
                        .Done();
        std::vector<std::pair<float, float>> press{{0, 1}}, ring{{0, 0.6f}}, ringAlpha{{0, 0}};
        for (float at : Taps) {
            // Keys must run forward in time. The tap at 1.5 adds 1.38, 1.5 and 1.68, so the finger
            // shrinks to 0.78 and is back at full size well before the next tap's first key at
            // 2.48.
            press.insert(press.end(), {{at - 0.12f, 1}, {at, 0.78f}, {at + 0.18f, 1}});
            // The key just before the tap holds the ring small until the tap itself. After the
            // first tap it is widest at 1.1 and shrinks back by 1.49, which goes unseen because
            // its alpha keys are 0 at both times.
            ring.insert(ring.end(), {{at - 0.01f, 0.6f}, {at, 0.6f}, {at + 0.7f, 1.7f}});
            ringAlpha.insert(ringAlpha.end(), {{at - 0.01f, 0}, {at, 0.9f}, {at + 0.7f, 0}});
        }
        // Fully shown by 0.3, ahead of the first tap at 0.4, and held until 3.2, so the fade
        // starts as the last ring, which ends at 3.3, dies away.
        const std::vector<std::pair<float, float>> shown{{0, 0}, {0.3f, 1}, {Length - 0.4f, 1}, {Length, 0}};
        const std::vector<std::pair<float, float>> shadowShown{
            {0, 0}, {0.3f, 0.55f}, {Length - 0.4f, 0.55f}, {Length, 0}};
        auto tap = AnimationClip::Make("Tap", Length)
                       .Value("Finger", "alpha", shown, Fade)
                       .Value("Finger", "scale", press, Grow)
                       .Value("Ripple", "alpha", ringAlpha, Fade)
                       .Value("Ripple", "scale", ring, Grow)
                       .Value("Caption/Shadow", "alpha", shadowShown, Fade)
                       .Value("Caption/Text", "alpha", shown, Fade)
                       .Event(Length, "DisableOwnObject")
                       .Done();
        auto c = AnimatorController::Make();
        c->Trigger("TapAnimation");
        auto& base = c->Layer("Base");
        base.AddState("Rest", rest);
        base.AddState("Tap", tap);
        base.AddTransition("Rest", "Tap", 0).When("TapAnimation");
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

}  // namespace

SceneObject& TapHint(SceneObject& parent, std::string caption, Vector2 anchor, Vector2 centre, float size) {
    using namespace Styles;
    RectTransform& rect = Box(parent, "Tap Hint", anchor, {size, size}, centre);
    // Put in the middle so that `centre` means the hint's middle.
    rect.pivot = {0.5f, 0.5f};
    SceneObject& hint = rect.Object();
    // With a size of 200 the finger is 52 across and the ripple 83.2; corner radii of half those
    // widths make both round.
    const float tip = size * 0.26f;
    Image& ripple =
        Panel(hint, "Ripple", {0.5f, 0.5f}, {tip * 1.6f, tip * 1.6f}, {}, Palette::Accent.WithAlpha(0), tip * 0.8f);
    ripple.outline = 6;
    Panel(hint, "Finger", {0.5f, 0.5f}, {tip, tip}, {}, Palette::Accent.WithAlpha(0), tip * 0.5f);
    // The line stands on a soft shadow of itself, so that it reads over any ground.
    RectTransform& line = Box(hint, "Caption", {0.5f, 1}, {size * 1.6f, 52}, {0, 60});
    Label& shadow = Text(line.Object(), caption, 34, Palette::Night.WithAlpha(0));
    // The clip looks for "Caption/Shadow", and the new name also tells this label from the second
    // one, which is addressed as "Caption/Text". The caption is copied here and moved only into
    // the second label, so the two calls cannot change places.
    shadow.Object().SetName("Shadow");
    shadow.Rect()->anchoredPosition = {3, -3};
    Label& words = Text(line.Object(), std::move(caption), 34, Palette::Text.WithAlpha(0));
    for (Label* label : {&shadow, &words}) label->wrap = false;
    // Runs after the last graphic is made; one added below this loop would keep its own pointer
    // setting.
    for (Graphic* graphic : hint.GetComponentsInChildren<Graphic>(true)) graphic->raycastTarget = false;

    auto& animator = hint.AddComponent<Animator>();
    animator.SetController(TapController());
    animator.SetEnabled(false);  // switched on once the interface has settled
    hint.AddComponent<GeneralAnimator>();
    hint.AddComponent<UI_AnimationController>().ScreenTapAnimationController = &animator;
    return hint;
}

}  // namespace Content
