/*
 * Counts down by frame time, hides the target below zero and restores the saved starting value.
 */
#include "progression/wallet/DisableMe.h"

#include "engine/base/Device.h"

namespace General {

void DisableMe::OnFirstFrame() { _timerCopy = timer; }

void DisableMe::OnFrame() {
    timer -= Time::DeltaTime();
    if (timer >= 0) return;
    if (objectToDisable) objectToDisable->SetActive(false);
    timer = _timerCopy;
}

}  // namespace General
