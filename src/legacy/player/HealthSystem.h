#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

/// Health points of the single-player body and of its enemies. Nothing clamps them; death is read once a
/// frame, so hits landing in the frame of a killing hit still count.
class HealthSystem : public Component {
public:
    std::int32_t health = 100;

    bool IsDead() const { return isDead_; }
    float GetHealth() const { return static_cast<float>(health); }
    /// Subtracts the damage unless the body is dead; returns whether it did.
    bool DealDamage(std::int32_t damage);

protected:
    void OnFrame() override { isDead_ = health <= 0; }

private:
    bool isDead_ = false;
};
