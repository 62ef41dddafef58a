#pragma once

#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

namespace General {

/// Varies a long idle: three quarters into each visit of "Warrior Idle" it draws one of four variants,
/// and clears the choice once the animation has left that state.
class RandomIdleController : public Component {
protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Ref<::Animator> _animator;
    bool _waitingForNormalIdle = false;
    std::int32_t _unarmedIdleHash = 0;
};

}  // namespace General
