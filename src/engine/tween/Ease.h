#pragma once

/// The shape of a tween's progress over its duration.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,  ///< the back eases overshoot by 1.70158
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The eased progress at `t`, clamped to [0, 1]: exactly 0 at 0 and exactly 1 at 1; back and elastic eases
/// leave [0, 1] in between.
float Evaluate(Ease ease, float t);
