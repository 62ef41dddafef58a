#pragma once

#include <memory>

#include "content/characters/Humanoid.h"
#include "engine/animation/AnimatorController.h"

/// The characters' movements, keyed procedurally on the shared skeleton, and the controllers that play them.
namespace Content::Characters {

/// How a kind of character moves.
struct MotionStyle {
    float hunch = 0;         ///< forward lean of the trunk, degrees
    float walkSwing = 26;    ///< leg swing of a walk step, degrees
    float walkCycle = 1.1f;  ///< seconds of two walk steps
    float runSwing = 38;     ///< leg swing of a run stride, degrees
    float runCycle = 0.62f;  ///< seconds of two run strides
    float armSwing = 30;     ///< degrees
    float reach = 0;         ///< arms held forward while walking, degrees (a grasping walk)
    float attackLength = 1.3f;
    float blowAt = 0.72f;  ///< the moment of the blow within the attack, as a fraction
    bool overhead = true;  ///< the blow comes from above; otherwise a low swing from the side
};

/// The controller of a kind of character: the ten state flags with their clips, idles and their four
/// variants, five hit reactions on a layer of their own and the aim layer.
std::shared_ptr<const AnimatorController> HumanoidController(const HumanoidLook& look, const MotionStyle& style);

/// Root motion of one pass of the walk and the run of a look and style, in units per second.
float WalkSpeed(const HumanoidLook& look, const MotionStyle& style);
float RunSpeed(const HumanoidLook& look, const MotionStyle& style);

/// Layer indices of the controllers.
inline constexpr int BaseLayer = 0;
inline constexpr int AimLayer = 1;
inline constexpr int HitLayer = 2;

}  // namespace Content::Characters
