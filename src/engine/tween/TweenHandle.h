#pragma once

#include <functional>
#include <memory>

#include "engine/base/Math.h"
#include "engine/tween/Ease.h"

class TweenNode;
class SequenceHandle;

/// What every tween handle offers. A handle stays safe to use after its tween has finished, been killed or
/// been dropped: then it does nothing and reads as inactive. Settings return a copy of the handle to chain.
template <class Self>
class BasicTweenHandle {
public:
    Self SetEase(Ease ease) const;
    /// Seconds to wait before starting; the start values are taken when the wait is over.
    Self SetDelay(float seconds) const;
    /// Cycles to run, each from the start again; -1 runs until killed.
    Self SetLoops(int count) const;
    /// Runs on real time, which the time scale leaves alone. Inside a sequence the sequence's time counts.
    Self SetRealTime(bool realTime) const;
    /// Runs once, in the step in which the end is reached, unless the owner is gone by then.
    Self OnComplete(std::function<void()> callback) const;

    /// Stops it; `complete` first jumps to the end and runs the completion callback.
    void Kill(bool complete = false) const;
    /// Neither finished nor killed, and its owner alive.
    bool IsActive() const;
    /// Active and past its delay.
    bool IsPlaying() const;

protected:
    BasicTweenHandle() = default;
    explicit BasicTweenHandle(std::weak_ptr<TweenNode> node) : node_(std::move(node)) {}

    std::weak_ptr<TweenNode> node_;
};

/// A value tween or a timer.
class TweenHandle : public BasicTweenHandle<TweenHandle> {
public:
    /// No tween: every operation does nothing.
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenNode> node) : BasicTweenHandle(std::move(node)) {}

    /// Starts from `value` in place of what the getter reads; throws std::logic_error when the tween moves
    /// another type of value.
    TweenHandle SetStart(float value) const;
    TweenHandle SetStart(Vector2 value) const;
    TweenHandle SetStart(Vector3 value) const;

private:
    friend class SequenceHandle;
};

extern template class BasicTweenHandle<TweenHandle>;
