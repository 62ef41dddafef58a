/*
 * Fills a sequence through a handle that refers to it only weakly. Every operation first passes
 * through Building, which throws once the sequence has been stepped and gives null when it no
 * longer exists; the call then changes nothing and returns the handle, so chains go on working.
 * Tweens and callbacks both reach the timeline as nodes through `Add`.
 */
#include "engine/tween/SequenceHandle.h"

#include <stdexcept>

#include "engine/tween/TweenNode.h"

std::shared_ptr<TweenSequenceNode> SequenceHandle::Building() const {
    // The cast is unchecked: a handle must be made only from a sequence's node, though its
    // constructor accepts any TweenNode.
    auto node = std::static_pointer_cast<TweenSequenceNode>(node_.lock());
    if (node && node->Stepped()) throw std::logic_error("a sequence cannot change once it has been stepped");
    return node;
}

SequenceHandle SequenceHandle::Place(TweenPlacement placement, float at, const TweenHandle& tween) const {
    auto sequence = Building();
    if (!sequence) return *this;
    auto node = tween.node_.lock();
    if (!node) return *this;
    // Both checks come before `Add`, so a refused tween leaves the sequence unchanged.
    if (node->Nested()) throw std::logic_error("a tween can be in one sequence only");
    if (node->Stepped()) throw std::logic_error("a tween that has been stepped cannot join a sequence");
    // The comparison also turns NaN into 0, along with negative times.
    sequence->Add(placement, at > 0 ? at : 0, std::move(node), false);
    return *this;
}

SequenceHandle SequenceHandle::PlaceCallback(TweenPlacement placement, float at, std::function<void()> callback) const {
    auto sequence = Building();
    if (!sequence) return *this;
    // The callback belongs to the sequence's owner, which the sequence checks before every item.
    auto node = std::make_shared<TweenCallNode>(sequence->Owner(), 0.0f, std::move(callback));
    sequence->Add(placement, at > 0 ? at : 0, std::move(node), true);
    return *this;
}

SequenceHandle SequenceHandle::Append(const TweenHandle& tween) const {
    return Place(TweenPlacement::Append, 0, tween);
}

SequenceHandle SequenceHandle::Join(const TweenHandle& tween) const { return Place(TweenPlacement::Join, 0, tween); }

SequenceHandle SequenceHandle::Insert(float atTime, const TweenHandle& tween) const {
    return Place(TweenPlacement::Insert, atTime, tween);
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    // An interval has no node, only a length.
    if (auto sequence = Building()) sequence->Add(TweenPlacement::Interval, seconds > 0 ? seconds : 0, nullptr, false);
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(std::function<void()> callback) const {
    return PlaceCallback(TweenPlacement::Append, 0, std::move(callback));
}

SequenceHandle SequenceHandle::InsertCallback(float atTime, std::function<void()> callback) const {
    return PlaceCallback(TweenPlacement::Insert, atTime, std::move(callback));
}
