#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <stdexcept>

#include "engine/tween/TweenNode.h"

TweenRunner::TweenRunner() = default;
TweenRunner::~TweenRunner() = default;

void TweenRunner::Step(float scaledDelta, float realDelta) {
    if (stepping_) throw std::logic_error("the tween runner was stepped from inside a tween");
    stepping_ = true;
    struct Done {
        bool& stepping;
        ~Done() { stepping = false; }
    } done{stepping_};

    const double scaled = std::max(0.0f, scaledDelta);
    const double real = std::max(0.0f, realDelta);
    // Nodes made meanwhile wait in added_, so this list neither grows nor moves during the walk.
    for (const auto& node : nodes_)
        if (!node->Nested() && node->Alive()) node->AdvanceGuarded(scaled, real);

    nodes_.insert(nodes_.end(), std::make_move_iterator(added_.begin()), std::make_move_iterator(added_.end()));
    added_.clear();
    // Nested is tested first: a nested node's sequence may already be gone.
    std::erase_if(nodes_, [](const std::shared_ptr<TweenNode>& node) { return node->Nested() || !node->Alive(); });
}

int TweenRunner::Count() const {
    int count = 0;
    for (const auto* list : {&nodes_, &added_})
        for (const auto& node : *list)
            if (!node->Nested() && node->Alive()) ++count;
    return count;
}

void TweenRunner::Add(std::shared_ptr<TweenNode> node) { (stepping_ ? added_ : nodes_).push_back(std::move(node)); }
