#include "engine/animation/Rig.h"

#include <algorithm>

#include "engine/scene/Application.h"

namespace {

/// The running device's rigs, applied in the frame's rig phase.
struct RigSystem : Tracked {
    std::vector<Ref<Rig>> rigs;
    RigSystem() {
        Application::Current().Phase(FramePhase::Rigs).Add(this, [this] { Step(); });
    }
    std::vector<Ref<Rig>> stepping;           ///< the rigs of this step, which a constraint's move may not change
    std::vector<AimConstraint*> constraints;  ///< one rig's at a time, kept between steps

    void Step() {
        std::erase_if(rigs, [](const Ref<Rig>& r) { return !r; });
        stepping.assign(rigs.begin(), rigs.end());
        for (const Ref<Rig>& rig : stepping) {
            if (!rig || !rig->IsActiveAndEnabled()) continue;
            constraints.clear();
            rig->Object().GetComponentsInChildren(constraints);
            for (AimConstraint* c : constraints)
                if (c->IsActiveAndEnabled()) c->Apply(rig->Weight());
        }
        stepping.clear();
    }
};

}  // namespace

void Rig::OnEnable() {
    auto& system = Device::Current().Extension<RigSystem>();
    if (std::find(system.rigs.begin(), system.rigs.end(), this) == system.rigs.end()) system.rigs.emplace_back(this);
}

void Rig::OnDisable() {
    auto& system = Device::Current().Extension<RigSystem>();
    std::erase_if(system.rigs, [this](const Ref<Rig>& r) { return r.Get() == this; });
}

void AimConstraint::Apply(float rigWeight) {
    SceneObject& target = constrained ? *constrained : Object();
    // A bone the animation did not touch since the last frame goes back to its own pose first; one that is in
    // it already is left alone, so that the poses below it stay as they were worked out.
    if (target.LocalRotation() != written_) base_ = target.LocalRotation();
    if (target.LocalRotation() != base_) target.SetLocalRotation(base_);
    written_ = target.LocalRotation();

    const float w = Math::Clamp01(weight) * Math::Clamp01(rigWeight);
    if (w <= 0) return;  // most rigs, most of the time: the sources' places are not worked out
    float total = 0;
    Vector3 point{0, 0, 0};
    for (const Source& s : sources)
        if (SceneObject* o = s.object.Get(); o && s.weight > 0) {
            point += o->Position() * s.weight;
            total += s.weight;
        }
    if (total <= 0) return;
    point /= total;
    const Vector3 direction = Math::Normalized(point - target.Position());
    if (direction == Math::Zero) return;
    const Quaternion current = target.Rotation();
    const Vector3 axis = current * Math::Normalized(aimAxis);
    const Quaternion aimed = Math::FromToRotation(axis, direction) * current;
    target.SetRotation(Math::Slerp(current, aimed, std::min(w, 1.0f)));
    written_ = target.LocalRotation();
}
