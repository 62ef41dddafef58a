/*
 * Animates a ring's fill from a phase that advances by one every secondsPerTurn, which must not be
 * zero.
 */
#include "content/ui/Spinner.h"

#include <cmath>

#include "engine/base/Device.h"

namespace Content {

void Spinner::OnFrame() {
    if (!ring) return;
    phase_ = std::fmod(phase_ + Time::DeltaTime() / secondsPerTurn, 2.0f);
    const bool sweeping = phase_ < 1;
    // Reversing the direction as the fill shrinks makes the tail advance; phase 1.25 leaves 0.75
    // filled.
    ring->fillClockwise = sweeping;
    ring->fillAmount = sweeping ? phase_ : 2 - phase_;
}

}  // namespace Content
