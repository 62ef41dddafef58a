#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

/// Turns an object so that its aim axis points at the weighted mean of its sources. It works on the pose
/// the animation left, each frame in the rig phase, as part of the Rig above it.
class AimConstraint : public Component {
public:
    struct Source {
        Ref<SceneObject> object;
        float weight = 1;
    };
    /// The object turned; its own object when unset.
    Ref<SceneObject> constrained;
    std::vector<Source> sources;
    float weight = 1;
    Vector3 aimAxis{0, 0, 1};  ///< in the constrained object's own space

    /// Applies the constraint with the rig's weight.
    void Apply(float rigWeight);

private:
    Quaternion base_{1, 0, 0, 0};     ///< the pose before the constraint, when the animation left it alone
    Quaternion written_{0, 0, 0, 0};  ///< what the constraint wrote last
};

/// A set of constraints (every AimConstraint on its object and below) blended in by one weight.
class Rig : public Component {
public:
    float Weight() const { return weight_; }
    void SetWeight(float weight) { weight_ = Math::Clamp01(weight); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float weight_ = 1;
};
