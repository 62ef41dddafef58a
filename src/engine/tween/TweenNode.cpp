/*
 * Moves tween nodes through delay, start, cycles and end, and lays out the sequences that drive
 * their items on the same clock. Advance sums frame time and passes the total to Goto, which picks
 * the cycle, calls Apply and calls Finish once the time is up. A sequence's Apply calls Goto on
 * its items with the time since their start, so a nested node follows its parent's eased time.
 * Setters and callbacks may kill a node or ask for its completion in mid-step, so the state is
 * checked again after they run.
 */
#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/base/Log.h"

namespace {

constexpr double TimeSlack = 1e-6;  ///< a fraction of the time reached, and never less than 1 µs

/// Marks a node as running for the length of its step, exceptions included.
class RunningScope {
public:
    explicit RunningScope(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~RunningScope() { flag_ = previous_; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    bool& flag_;
    bool previous_;
};

template <class F>
void Guarded(TweenNode& node, F&& step) {
    // An exception from a nested item passes up through the sequence's Apply to this point, so the
    // node killed is the one stepped from outside.
    try {
        step();
    } catch (const std::exception& error) {
        node.Kill();
        Log::Error("A tween was killed after an exception: {}", error.what());
    } catch (...) {
        node.Kill();
        Log::Error("A tween was killed after an unknown exception");
    }
}

}  // namespace

TweenNode::TweenNode(const Tracked* owner, Ease ease) : ease_(ease), owner_(owner), life_(owner->Anchor()) {}

// Leaves out done_, so Finish can still ask it after setting that flag. A parent sets its own
// done_ only after its last Apply, so items finishing in that pass still count as live.
bool TweenNode::Live() const {
    return !killed_ && life_->target != nullptr && (parent_ == nullptr || parent_->Alive());
}

void TweenNode::Advance(double scaledDelta, double realDelta) {
    elapsed_ += realTime_ ? realDelta : scaledDelta;
    Goto(elapsed_);
}

void TweenNode::Goto(double time, bool toEnd) {
    if (!Alive()) return;
    stepped_ = true;
    RunningScope running(running_);
    if (completeRequested_) toEnd = true;
    const double active = time - delay_;
    // Time is summed from 32-bit frame times; the slack keeps a start or an end from slipping a frame late,
    // as 0.1 + 0.1 + 0.1 falling short of 0.3 would make it.
    const double slack = TimeSlack * std::max(1.0, std::abs(time));
    if (active + slack < 0 && !toEnd) return;
    if (!started_) {
        started_ = true;
        Start();
        if (!Alive()) return;
    }
    const double cycle = CycleDuration();
    if (toEnd || (loops_ > 0 && active + slack >= cycle * loops_)) {
        Finish();
        return;
    }
    const long long index = cycle > 0 ? static_cast<long long>((active + slack) / cycle) : 0;
    // A long frame shows the end of one cycle only: with cycles of 1 s and a step from 0.9 to 3.2,
    // Apply at the end and Rewind run once, then cycle_ is 3 and the position 0.2.
    if (index > cycle_) {
        Apply(cycle, true);
        if (!Alive()) return;
        Rewind();
        cycle_ = index;
    }
    Apply(std::clamp(active - static_cast<double>(cycle_) * cycle, 0.0, cycle), false);
    // Picks up a Complete called by a setter during Apply, which could only leave a request
    // because running_ was set.
    if (completeRequested_ && Alive()) Finish();
}

void TweenNode::Finish() {
    Apply(CycleDuration(), true);
    if (!Alive()) return;
    done_ = true;
    Finished();
    if (onComplete_ && Live()) {
        auto callback = onComplete_;  // the callback may replace itself
        callback();
    }
}

void TweenNode::Complete() {
    if (!Alive()) return;
    if (running_) {
        completeRequested_ = true;
        return;
    }
    Goto(0, true);
}

void TweenNode::AdvanceGuarded(double scaledDelta, double realDelta) {
    Guarded(*this, [&] { Advance(scaledDelta, realDelta); });
}

void TweenNode::CompleteGuarded() {
    Guarded(*this, [&] { Complete(); });
}

// started_ stays set, so start values and a sequence's layout are kept; killed_ stays too, so a
// killed item does not come back.
void TweenNode::ResetCycle() {
    done_ = false;
    completeRequested_ = false;
    cycle_ = 0;
    Rewind();
}

TweenSequenceNode::~TweenSequenceNode() {
    // Something else, such as the runner's list, may still hold an item, so its pointer to this
    // parent must be cleared.
    for (auto& item : items_)
        if (item.node) item.node->Detach();  // intervals have none until the layout
}

void TweenSequenceNode::Add(TweenPlacement placement, double at, std::shared_ptr<TweenNode> node, bool isCallback) {
    if (node) node->AttachTo(this);
    items_.push_back(Item{placement, at, std::move(node), isCallback});
}

// Append A (1 s), join B (2 s), interval 0.5, append C: A and B start at 0, the end moves to 2,
// then 2.5, where C starts.
void TweenSequenceNode::Start() {
    double end = 0;
    double lastTweenStart = 0;
    for (auto& item : items_) {
        switch (item.placement) {
            case TweenPlacement::Append: item.start = end; break;
            case TweenPlacement::Join: item.start = lastTweenStart; break;
            case TweenPlacement::Insert: item.start = item.at; break;
            case TweenPlacement::Interval: end += item.at; continue;
        }
        if (!item.isCallback) lastTweenStart = item.start;
        end = std::max(end, item.start + item.node->Span());
    }
    duration_ = end;
    // Intervals have done their work by now, and Apply and Rewind use the node without a null
    // check.
    std::erase_if(items_, [](const Item& item) { return item.node == nullptr; });
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
}

void TweenSequenceNode::Apply(double position, bool atEnd) {
    double time = position;
    if (atEnd)
        time = duration_;
    else if (ease_ != Ease::Linear && duration_ > 0)
        time = static_cast<double>(Evaluate(ease_, static_cast<float>(position / duration_))) * duration_;
    for (auto& item : items_) {
        if (!Alive() || (CompleteRequested() && !atEnd)) return;
        item.node->Goto(time - item.start, atEnd);
    }
}

void TweenSequenceNode::Rewind() {
    for (auto& item : items_) item.node->ResetCycle();
}
