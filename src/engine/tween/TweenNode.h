#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Tracked.h"
#include "engine/tween/Ease.h"

class TweenSequenceNode;

/// Where an item goes on a sequence's timeline.
enum class TweenPlacement { Append, Join, Insert, Interval };

/// One tween, timer or sequence as the runner steps it; handles reach it through weak pointers, so a dropped
/// node reads as inactive. Its time counts from its place: the runner's first step after it was made for a
/// top-level node, its start within the sequence for a nested one. The delay comes first.
class TweenNode {
public:
    TweenNode(const Tracked* owner, Ease ease);
    virtual ~TweenNode() = default;
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;

    /// Still to run: neither finished nor killed, and its owner and its sequence alive.
    bool Alive() const { return !done_ && Live(); }
    /// Past its delay and moving values.
    bool Started() const { return started_; }
    /// Stepped at least once; a sequence no longer changes and a tween no longer joins one.
    bool Stepped() const { return stepped_; }
    /// Held by a sequence, which steps it; the runner drops it from its own list.
    bool Nested() const { return nested_; }
    const Tracked* Owner() const { return owner_; }
    /// The loop count as set: -1 for endless, never 0.
    int Loops() const { return loops_; }

    void SetEase(Ease ease) { ease_ = ease; }
    void SetDelay(float seconds) { delay_ = seconds > 0 ? seconds : 0; }
    void SetLoops(int count) { loops_ = count < 0 ? -1 : count == 0 ? 1 : count; }
    void SetRealTime(bool realTime) { realTime_ = realTime; }
    void SetOnComplete(std::function<void()> callback) { onComplete_ = std::move(callback); }

    /// Adds one frame of the node's own kind of time and moves a top-level node there.
    void Advance(double scaledDelta, double realDelta);
    /// Moves the node to `time` after its place; `toEnd` finishes it whatever the time.
    void Goto(double time, bool toEnd = false);
    /// Jumps to the end and completes: at once, or when the node's own step returns if it is running.
    void Complete();
    /// Advance and Complete that log an exception from a getter, setter or callback as an error and kill
    /// the node.
    void AdvanceGuarded(double scaledDelta, double realDelta);
    void CompleteGuarded();
    void Kill() { killed_ = true; }

    /// Delay plus every cycle (one for an endless node): its length within a sequence.
    double Span() const { return delay_ + CycleDuration() * (loops_ < 0 ? 1 : loops_); }
    void AttachTo(TweenSequenceNode* parent) {
        parent_ = parent;
        nested_ = true;
    }
    /// The sequence holding it has ended.
    void Detach() {
        parent_ = nullptr;
        killed_ = true;
    }
    /// Makes a finished nested node ready for its sequence's next cycle, keeping the start values taken.
    void ResetCycle();

protected:
    virtual double CycleDuration() const = 0;
    /// Takes the start values, once, when the delay is over.
    virtual void Start() {}
    /// Shows the state at `position` in the current cycle; `atEnd` shows the end of the cycle exactly.
    virtual void Apply(double position, bool atEnd) = 0;
    /// Prepares a further cycle.
    virtual void Rewind() {}
    /// Runs once, before the completion callback, when the node finishes.
    virtual void Finished() {}
    /// A completion was asked for while the node ran; a sequence stops stepping its items.
    bool CompleteRequested() const { return completeRequested_; }

    Ease ease_;

private:
    bool Live() const;
    void Finish();

    const Tracked* owner_;
    std::shared_ptr<LifeAnchor> life_;
    TweenSequenceNode* parent_ = nullptr;
    std::function<void()> onComplete_;
    double delay_ = 0;
    double elapsed_ = 0;
    long long cycle_ = 0;
    int loops_ = 1;
    bool realTime_ = false;
    bool nested_ = false;
    bool stepped_ = false;
    bool started_ = false;
    bool running_ = false;
    bool completeRequested_ = false;
    bool done_ = false;
    bool killed_ = false;
};

/// A value moved from its start to its end through a getter and a setter.
template <class T>
class TweenValueNode final : public TweenNode {
public:
    TweenValueNode(const Tracked* owner, std::function<T()> getter, std::function<void(T)> setter, T end,
                   float duration)
        : TweenNode(owner, Ease::OutQuad),
          getter_(std::move(getter)),
          setter_(std::move(setter)),
          end_(end),
          duration_(duration > 0 ? duration : 0) {}

    void SetStart(const T& start) {
        start_ = start;
        startGiven_ = true;
    }

protected:
    double CycleDuration() const override { return duration_; }
    void Start() override {
        if (!startGiven_) start_ = getter_();
    }
    void Apply(double position, bool atEnd) override {
        if (atEnd || position >= duration_) {
            setter_(end_);
            return;
        }
        const float eased = Evaluate(ease_, static_cast<float>(position / duration_));
        setter_(start_ + (end_ - start_) * eased);
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{};
    T end_;
    double duration_;
    bool startGiven_ = false;
};

/// A timer, or a callback placed in a sequence: it runs its call once when its time is up.
class TweenCallNode final : public TweenNode {
public:
    TweenCallNode(const Tracked* owner, float duration, std::function<void()> call)
        : TweenNode(owner, Ease::Linear), call_(std::move(call)), duration_(duration > 0 ? duration : 0) {}

protected:
    double CycleDuration() const override { return duration_; }
    void Apply(double, bool) override {}
    void Finished() override {
        if (call_) call_();
    }

private:
    std::function<void()> call_;
    double duration_;
};

/// Tweens and callbacks laid out on one timeline, which its own ease may reshape.
class TweenSequenceNode final : public TweenNode {
public:
    explicit TweenSequenceNode(const Tracked* owner) : TweenNode(owner, Ease::Linear) {}
    ~TweenSequenceNode() override;

    /// Places a node; `at` is the time of an insert or the length of an interval (which has no node).
    void Add(TweenPlacement placement, double at, std::shared_ptr<TweenNode> node, bool isCallback);

protected:
    double CycleDuration() const override { return duration_; }
    /// Lays out the timeline, so that settings made after adding a tween still count.
    void Start() override;
    void Apply(double position, bool atEnd) override;
    void Rewind() override;

private:
    struct Item {
        TweenPlacement placement;
        double at;
        std::shared_ptr<TweenNode> node;
        bool isCallback;
        double start = 0;
    };

    std::vector<Item> items_;
    double duration_ = 0;
};
