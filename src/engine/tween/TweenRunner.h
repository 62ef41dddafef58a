#pragma once

#include <memory>
#include <vector>

#include "engine/base/Tracked.h"

class TweenNode;

/// Steps one device's tweens, timers and sequences, in the order they were made. A setter or callback that
/// throws is logged as an error and its tween (for a nested tween, its whole sequence) is killed; the others
/// go on. Finished and killed tweens are dropped at the end of the step.
class TweenRunner {
public:
    TweenRunner();
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    /// Moves scaled tweens by `scaledDelta` and real-time ones by `realDelta`; throws std::logic_error when
    /// called from inside a tween.
    void Step(float scaledDelta, float realDelta);
    /// Tweens, timers and sequences still to run; a sequence counts once, with what it holds.
    int Count() const;

    /// Takes a new top-level node; one added during a step joins after it.
    void Add(std::shared_ptr<TweenNode> node);

private:
    std::vector<std::shared_ptr<TweenNode>> nodes_;
    std::vector<std::shared_ptr<TweenNode>> added_;
    bool stepping_ = false;
};
