/*
 * Forwards each handle operation to its node, locking the weak pointer for the length of the call.
 * When the node is gone, setters do nothing and queries answer false, so a handle may be kept
 * after its tween has ended. The setters return the handle again for chaining.
 */
#include "engine/tween/TweenHandle.h"

#include <stdexcept>

#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenNode.h"

template <class Self>
Self BasicTweenHandle<Self>::SetEase(Ease ease) const {
    if (auto node = node_.lock()) node->SetEase(ease);
    // Returns the derived handle type, so that a sequence can still be appended to after a shared
    // setter such as this one.
    return static_cast<const Self&>(*this);
}

template <class Self>
Self BasicTweenHandle<Self>::SetDelay(float seconds) const {
    if (auto node = node_.lock()) node->SetDelay(seconds);
    return static_cast<const Self&>(*this);
}

template <class Self>
Self BasicTweenHandle<Self>::SetLoops(int count) const {
    if (auto node = node_.lock()) node->SetLoops(count);
    return static_cast<const Self&>(*this);
}

template <class Self>
Self BasicTweenHandle<Self>::SetRealTime(bool realTime) const {
    if (auto node = node_.lock()) node->SetRealTime(realTime);
    return static_cast<const Self&>(*this);
}

template <class Self>
Self BasicTweenHandle<Self>::OnComplete(std::function<void()> callback) const {
    if (auto node = node_.lock()) node->SetOnComplete(std::move(callback));
    return static_cast<const Self&>(*this);
}

template <class Self>
void BasicTweenHandle<Self>::Kill(bool complete) const {
    auto node = node_.lock();  // keeps the node for the length of the call
    if (!node) return;
    if (complete)
        node->CompleteGuarded();  // from inside the node's own step, it completes when that step returns
    else
        node->Kill();
}

template <class Self>
bool BasicTweenHandle<Self>::IsActive() const {
    auto node = node_.lock();
    return node && node->Alive();
}

template <class Self>
bool BasicTweenHandle<Self>::IsPlaying() const {
    auto node = node_.lock();
    // A live tween that has not started yet is active but not playing.
    return node && node->Alive() && node->Started();
}

// The member bodies are visible only in this file, so each handle type must be instantiated here
// or its users fail to link.
template class BasicTweenHandle<TweenHandle>;
template class BasicTweenHandle<SequenceHandle>;

namespace {

template <class T>
TweenHandle SetStartOf(const TweenHandle& handle, const std::weak_ptr<TweenNode>& weak, const T& value) {
    auto node = weak.lock();
    if (!node) return handle;
    // The handle knows only the base node, so the type is checked at run time: a float start for a
    // Vector3 tween throws. An expired handle has returned by now, whatever the type.
    auto* typed = dynamic_cast<TweenValueNode<T>*>(node.get());
    if (!typed) throw std::logic_error("the start value is not of the type that the tween moves");
    typed->SetStart(value);
    return handle;
}

}  // namespace

TweenHandle TweenHandle::SetStart(float value) const { return SetStartOf(*this, node_, value); }
TweenHandle TweenHandle::SetStart(Vector2 value) const { return SetStartOf(*this, node_, value); }
TweenHandle TweenHandle::SetStart(Vector3 value) const { return SetStartOf(*this, node_, value); }
