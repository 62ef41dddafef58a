#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

namespace General {

/// Varies a long idle: three quarters into each visit of "Warrior Idle" it draws one of four variants,
/// and clears the choice once the animation has left that state.
class RandomIdleController : public Component {
public:
    /// Where set, the variants come from this stream instead of the device's: a model on show in the menu then
    /// leaves the draws of a game alone.
    std::shared_ptr<RandomSource> random;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Ref<::Animator> _animator;
    bool _waitingForNormalIdle = false;
    std::int32_t _unarmedIdleHash = 0;
};

}  // namespace General
