/*
 * Makes tween nodes, gives them to the current device's runner and returns handles to them.
 * Arguments are checked before a node is made, so a throw leaves the runner untouched. The handles
 * do not own their nodes and find nothing once a node is gone.
 */
#include "engine/tween/Tween.h"

#include <stdexcept>

#include "engine/base/Device.h"
#include "engine/tween/TweenNode.h"
#include "engine/tween/TweenRunner.h"

namespace {

// Looked up on each call, so a tween goes to whichever device is current when it is made.
TweenRunner& Runner() { return Device::Current().Extension<TweenRunner>(); }

void CheckOwner(const Tracked* owner) {
    if (!owner) throw std::invalid_argument("a tween needs an owner");
}

template <class T>
TweenHandle ValueTween(const Tracked* owner, std::function<T()> getter, std::function<void(T)> setter, T endValue,
                       float duration) {
    CheckOwner(owner);
    if (!setter) throw std::invalid_argument("a tween needs a setter");
    auto node = std::make_shared<TweenValueNode<T>>(owner, std::move(getter), std::move(setter), endValue, duration);
    // The handle has to be taken before the node is moved into the runner, which leaves the local
    // pointer null.
    TweenHandle handle(node);
    Runner().Add(std::move(node));
    return handle;
}

}  // namespace

namespace Tween {

// The concrete overloads let callers pass lambdas: ValueTween cannot deduce T from a lambda, only
// from the std::function it becomes here.
TweenHandle To(const Tracked* owner, std::function<float()> getter, std::function<void(float)> setter, float endValue,
               float duration) {
    return ValueTween(owner, std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle To(const Tracked* owner, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
               Vector2 endValue, float duration) {
    return ValueTween(owner, std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle To(const Tracked* owner, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
               Vector3 endValue, float duration) {
    return ValueTween(owner, std::move(getter), std::move(setter), endValue, duration);
}

SequenceHandle Sequence(const Tracked* owner) {
    CheckOwner(owner);
    auto node = std::make_shared<TweenSequenceNode>(owner);
    // The sequence joins the runner while still empty, and the caller fills it through this
    // handle.
    SequenceHandle handle(node);
    Runner().Add(std::move(node));
    return handle;
}

TweenHandle DelayedCall(const Tracked* owner, float seconds, std::function<void()> call) {
    CheckOwner(owner);
    auto node = std::make_shared<TweenCallNode>(owner, seconds, std::move(call));
    TweenHandle handle(node);
    Runner().Add(std::move(node));
    return handle;
}

}  // namespace Tween
