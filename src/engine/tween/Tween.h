#pragma once

#include <functional>

#include "engine/base/Math.h"
#include "engine/base/Tracked.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"

/// Making tweens on the running device's runner. Each belongs to an owner and never runs, nor calls back,
/// once the owner's life has ended. A tween made during a step first moves on the next. Tweens ease with
/// OutQuad unless told otherwise, sequences linearly.
namespace Tween {

/// Moves a value from what `getter` reads when the tween starts to `endValue`, through `setter`.
TweenHandle To(const Tracked* owner, std::function<float()> getter, std::function<void(float)> setter, float endValue,
               float duration);
TweenHandle To(const Tracked* owner, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
               Vector2 endValue, float duration);
TweenHandle To(const Tracked* owner, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
               Vector3 endValue, float duration);

/// An empty sequence, to be filled before the next step.
SequenceHandle Sequence(const Tracked* owner);

/// Runs `call` once, `seconds` from now.
TweenHandle DelayedCall(const Tracked* owner, float seconds, std::function<void()> call);

}  // namespace Tween
