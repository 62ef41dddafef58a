/*
 * Polls animator layer 0 and writes the RandomIdle integer, with one flag holding the draw to once
 * per visit of the idle state.
 */
#include "characters/hub/RandomIdleController.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace General {

void RandomIdleController::OnFirstFrame() {
    _animator = GetComponent<::Animator>();
    _unarmedIdleHash = StringToHash("Warrior Idle");
}

void RandomIdleController::OnFrame() {
    static const int randomIdle = StringToHash("RandomIdle");
    const AnimationStateInfo state = _animator->CurrentState(0);
    if (state.nameHash != _unarmedIdleHash) {
        _waitingForNormalIdle = false;
        _animator->SetInt(randomIdle, 0);
        return;
    }
    if (state.normalizedTime >= 0.75f && !_waitingForNormalIdle) {
        // The upper bound is exclusive, so the draw gives 1 to 4; 0 stays free to mean no variant.
        const int variant = random ? random->Range(1, 5) : Random::Range(1, 5);
        _animator->SetInt(randomIdle, variant);
        Log::Info("Setting RandomIdle to: {}", variant);
        _waitingForNormalIdle = true;
    }
}

}  // namespace General
