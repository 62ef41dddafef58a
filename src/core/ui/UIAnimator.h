#pragma once

#include <optional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"

namespace UI::Animator {

/// A panel animation on the tween library, played whenever its object is enabled.
class UIAnimator : public Component {
public:
    float duration = 0.4f;
    Ease ease = Ease::OutBack;

protected:
    virtual void Play() = 0;
};

/// Scales a panel's items in one after another when the panel is enabled; can reset a scroll view and close
/// the panel by itself after a while.
class PopupAnimator : public UIAnimator {
public:
    /// Absent: the panel never animates nor closes itself.
    std::optional<std::vector<Ref<RectTransform>>> itemsToPopUp;
    float popupStartScale = 0;
    float popupDelayStep = 0.1f;
    Ref<ScrollView> scrollRect;
    float autoCloseIn = 0;
    bool destroyOnClose = false;

    /// Shrinks the first item, then destroys or deactivates the object.
    void Close();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void Play() override;

private:
    Routine ResetScroll();
    Routine CloseLater();

    std::vector<Vector3> _originalScales;
};

/// Slides its own rectangle from one anchored position to another when enabled.
class SlideAnimator : public UIAnimator {
public:
    Vector2 startPosition{0, 0};
    Vector2 endPosition{0, 0};

protected:
    void OnCreate() override;
    void OnEnable() override;
    void Play() override;

private:
    Ref<RectTransform> _rectTransform;
};

}  // namespace UI::Animator
