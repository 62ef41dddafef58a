#pragma once

#include <functional>
#include <memory>

#include "engine/tween/TweenHandle.h"

class TweenSequenceNode;
enum class TweenPlacement;

/// A sequence: tweens and callbacks on one timeline, stepped as one. It is built before its first step and
/// changing it after that throws std::logic_error; so does adding a tween that is already in a sequence or
/// has been stepped. A tween whose handle has expired is skipped. Nested tweens take their start values when
/// their turn comes; their own real-time setting is ignored. Items starting at the same time run in the order
/// they were added.
class SequenceHandle : public BasicTweenHandle<SequenceHandle> {
public:
    /// No sequence: every operation does nothing.
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<TweenNode> node) : BasicTweenHandle(std::move(node)) {}

    /// Places the tween at the current end of the sequence.
    SequenceHandle Append(const TweenHandle& tween) const;
    /// Starts the tween together with the tween added last.
    SequenceHandle Join(const TweenHandle& tween) const;
    /// Places the tween at `atTime` seconds; the sequence grows if the tween ends after it.
    SequenceHandle Insert(float atTime, const TweenHandle& tween) const;
    /// Adds a wait at the current end of the sequence.
    SequenceHandle AppendInterval(float seconds) const;
    SequenceHandle AppendCallback(std::function<void()> callback) const;
    SequenceHandle InsertCallback(float atTime, std::function<void()> callback) const;

private:
    std::shared_ptr<TweenSequenceNode> Building() const;
    SequenceHandle Place(TweenPlacement placement, float at, const TweenHandle& tween) const;
    SequenceHandle PlaceCallback(TweenPlacement placement, float at, std::function<void()> callback) const;
};

extern template class BasicTweenHandle<SequenceHandle>;
