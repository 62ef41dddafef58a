#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace Content {

/// Runs a ring round and round while its object is shown: its head sweeps a turn, then its tail follows, so
/// that a wait reads as work going on.
class Spinner : public Component {
public:
    Ref<Image> ring;  ///< a round image filled radially
    float secondsPerTurn = 0.8f;

protected:
    void OnEnable() override { phase_ = 0; }
    void OnFrame() override;

private:
    float phase_ = 0;  ///< 0 to 1 while the head sweeps, 1 to 2 while the tail follows
};

}  // namespace Content
