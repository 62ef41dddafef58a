/*
 * Moves the controller through the physics world while it is enabled, and derives its velocity
 * from the displacement actually achieved, not the motion asked for.
 */
#include "engine/physics/CharacterController.h"

#include "engine/base/Device.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

std::uint8_t CharacterController::Move(Vector3 motion) {
    const Vector3 before = Object().Position();
    std::uint8_t flags = None;
    if (InWorld()) {
        flags = PhysicsWorld::Current().MoveController(*this, motion, grounded_);
    } else {
        // Switched off, it moves as a plain transform.
        Object().SetPosition(before + motion);
        grounded_ = false;
    }
    const std::int64_t frame = Time::FrameCount();
    // The first move of a new frame restarts the sum. Moves of 1 and 2 units along one axis in a
    // 0.5 s frame give 6, not 4.
    if (frame != frame_) {
        frame_ = frame;
        frameMotion_ = Math::Zero;
    }
    frameMotion_ += Object().Position() - before;
    const float dt = Time::DeltaTime();
    // At zero frame time the previous velocity stays.
    if (dt > 0) velocity_ = frameMotion_ / dt;
    return flags;
}

void CharacterController::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

Collider::Dimensions CharacterController::LocalDimensions() const { return {Shape::Capsule, {}, radius_, height_, 1}; }
