/*
 * Plays tween animations on panels each time their object is enabled. PopupAnimator notes its
 * items' scales on creation, then grows the items from a small scale one after another, and may
 * start a timer that ends in Close. SlideAnimator puts its rectangle at the start position and
 * lets a tween carry it to the end position.
 */
#include "core/ui/UIAnimator.h"

#include "engine/base/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/TransformTweens.h"

namespace UI::Animator {

void PopupAnimator::OnCreate() {
    if (!itemsToPopUp) {
        Log::Warning("itemsToPopUp is not assigned in PopupAnimator.");
        return;
    }
    _originalScales.clear();
    // Read before Play first shrinks the items. A null item still gets an entry, so that indices
    // match those of itemsToPopUp.
    for (const auto& item : *itemsToPopUp) _originalScales.push_back(item ? item->Object().LocalScale() : Math::One);
}

void PopupAnimator::OnEnable() {
    Play();
    if (scrollRect) StartRoutine(ResetScroll());
    if (autoCloseIn > 0) StartRoutine(CloseLater());
}

void PopupAnimator::Play() {
    if (!itemsToPopUp) return;
    SequenceHandle sequence = Tween::Sequence(this);
    for (std::size_t i = 0; i < itemsToPopUp->size(); ++i) {
        const Ref<RectTransform>& item = (*itemsToPopUp)[i];
        if (!item) continue;
        SceneObject& object = item->Object();
        object.SetLocalScale(Vector3{popupStartScale, popupStartScale, popupStartScale});
        const Vector3 original = i < _originalScales.size() ? _originalScales[i] : Math::One;
        // With a step of 0.1 and a duration of 0.4, item 0 grows from 0 to 0.4 s and item 2 from
        // 0.2 to 0.6 s. Null items keep their place in the timing.
        sequence.Insert(popupDelayStep * static_cast<float>(i),
                        Tween::LocalScale(object, original, duration).SetEase(ease));
    }
}

Routine PopupAnimator::ResetScroll() {
    co_await Wait::NextFrame();
    // Checked again because the scroll view may have gone during the wait.
    if (!scrollRect) co_return;
    scrollRect->SetHorizontalNormalizedPosition(0);
    scrollRect->SetVerticalNormalizedPosition(1);
}

Routine PopupAnimator::CloseLater() {
    co_await Wait::Seconds(autoCloseIn);
    Close();
}

void PopupAnimator::Close() {
    // Without items the object stays as it is, even when the timer ran out.
    if (!itemsToPopUp || itemsToPopUp->empty()) return;
    SequenceHandle sequence = Tween::Sequence(this);
    const Ref<RectTransform>& first = itemsToPopUp->front();
    if (first)
        sequence.Insert(0,
                        Tween::LocalScale(first->Object(), Vector3{popupStartScale, popupStartScale, popupStartScale},
                                          duration * 0.25f)
                            .SetEase(Ease::InExpo));
    sequence.OnComplete([this] {
        if (destroyOnClose)
            Destroy(Object());
        else
            Object().SetActive(false);
    });
}

void SlideAnimator::OnCreate() { _rectTransform = GetComponent<RectTransform>(); }

void SlideAnimator::OnEnable() {
    // Set before Play, whose tween reads its starting point from the rectangle.
    if (_rectTransform) _rectTransform->anchoredPosition = startPosition;
    Play();
}

void SlideAnimator::Play() {
    if (!_rectTransform) return;
    RectTransform* rect = _rectTransform.Get();
    Tween::To(
        rect, [rect] { return rect->anchoredPosition; }, [rect](Vector2 v) { rect->anchoredPosition = v; }, endPosition,
        duration)
        .SetEase(ease);
}

}  // namespace UI::Animator
