#pragma once

#include <memory>

/// What a checked reference or a subscription keeps of its target: the target's address while it lives.
struct LifeAnchor {
    void* target = nullptr;
};

/// Something that references and subscriptions can point at. Once its life ends every reference to
/// it reads as empty and every subscription it owns is skipped, even before its memory is freed.
class Tracked {
public:
    Tracked() : anchor_(std::make_shared<LifeAnchor>(LifeAnchor{this})) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { anchor_->target = nullptr; }

    bool IsAlive() const { return anchor_->target != nullptr; }
    const std::shared_ptr<LifeAnchor>& Anchor() const { return anchor_; }

protected:
    void EndLife() { anchor_->target = nullptr; }

private:
    std::shared_ptr<LifeAnchor> anchor_;
};
