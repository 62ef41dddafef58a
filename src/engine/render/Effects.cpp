/*
 * Advances particles, trails and picture clips by game time; it draws no geometry itself. Particle
 * systems and trails join the RenderWorld lists when enabled and leave them when disabled, and the
 * renderer reads their state from there. A particle system moves what is in flight before it
 * emits, so new particles first move in the next step. The video player instead writes the current
 * picture into its target image's sprite.
 */
#include "engine/render/Effects.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Device.h"
#include "engine/base/Random.h"
#include "engine/render/Renderers.h"
#include "engine/scene/SceneObject.h"

// Particles.

void ParticleSystem::OnEnable() {
    RenderWorld::Current().particles.emplace_back(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    RenderWorld::Remove(RenderWorld::Current().particles, this);
    Stop(true);
}

void ParticleSystem::Play() {
    // An effect built of several systems (fire, smoke, sparks) starts as one.
    for (ParticleSystem* part : Object().GetComponentsInChildren<ParticleSystem>()) part->Start();
}

// Clears the cycle and the owed fraction, so a restart behaves like a first start; particles
// already in flight stay.
void ParticleSystem::Start() {
    playing_ = true;
    cycle_ = 0;
    owed_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

// Stops at maxParticles; the rest of the count is dropped, not postponed.
void ParticleSystem::Emit(int count) {
    const SceneObject& o = Object();
    const Vector3 origin = o.Position();
    const Quaternion rotation = o.Rotation();
    const float cone = std::clamp(spread, 0.0f, 180.0f) * Math::Deg2Rad;
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // A direction within the cone around forward, spread evenly over its cap.
        const float cosAngle = 1 - Random::Value() * (1 - std::cos(cone));
        // The max keeps rounding from putting a negative number under the root.
        const float sinAngle = std::sqrt(std::max(0.0f, 1 - cosAngle * cosAngle));
        const float turn = Random::Range(0.0f, 6.2831853f);
        const Vector3 local{sinAngle * std::cos(turn), sinAngle * std::sin(turn), cosAngle};
        Particle p;
        p.position = origin;
        p.velocity = Math::Rotate(rotation, local) * startSpeed * Random::Range(0.7f, 1.0f);
        p.lifetime = startLifetime * Random::Range(0.8f, 1.0f);
        p.size = startSize;
        particles_.push_back(p);
    }
}

void ParticleSystem::OnFrame() {
    const float dt = Time::DeltaTime();
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removal comes before emission, so that expired particles make room under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    cycle_ += dt;
    if (rateOverTime > 0) {
        // The fraction is carried over: 30 a second at a step of 0.05 owes 1.5, emits 1 and keeps
        // 0.5; the next step emits 2.
        owed_ += rateOverTime * dt;
        const int whole = static_cast<int>(owed_);
        owed_ -= static_cast<float>(whole);
        Emit(whole);
    }
    if (cycle_ >= duration) {
        if (looping) {
            // Keeps the overshoot, so 1.02 of a duration of 1 goes on from 0.02. The lower bound
            // avoids a remainder by zero.
            cycle_ = std::fmod(cycle_, std::max(duration, 1e-3f));
            Emit(burstCount);
        } else {
            playing_ = false;
        }
    }
}

// Trails.

void TrailRenderer::OnEnable() { RenderWorld::Current().trails.emplace_back(this); }

void TrailRenderer::OnDisable() {
    RenderWorld::Remove(RenderWorld::Current().trails, this);
    points_.clear();
}

// Points stay in time order, so checking the front is enough. While the object rests, its newest
// point is kept fresh and does not expire.
void TrailRenderer::OnLateFrame() {
    const double now = Time::TimeSinceStart();
    while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
    if (!emitting) return;
    const Vector3 at = Object().Position();
    if (points_.empty() || Math::Distance(points_.back().position, at) >= minVertexDistance)
        points_.push_back({at, now});
    else
        points_.back().time = now;
}

// Video.

void VideoPlayer::OnEnable() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::Play() {
    playing_ = true;
    Show();
}

void VideoPlayer::Stop() {
    playing_ = false;
    time_ = 0;
}

// Gives -1 when there is nothing to show. With 48 pictures at 24 a second, 2.5 seconds is picture
// 60: 12 when looping, else held at 47.
int VideoPlayer::Frame() const {
    if (!clip || clip->frames.empty()) return -1;
    const int count = static_cast<int>(clip->frames.size());
    const int frame = static_cast<int>(time_ * clip->frameRate);
    return isLooping ? frame % count : std::min(frame, count - 1);
}

void VideoPlayer::OnFrame() {
    if (!playing_ || !clip) return;
    time_ += Time::DeltaTime();
    if (!isLooping && time_ >= clip->Length()) {
        time_ = clip->Length();
        playing_ = false;
    }
    Show();
}

void VideoPlayer::Show() {
    const int frame = Frame();
    if (frame >= 0 && targetImage) targetImage->sprite = clip->frames[static_cast<std::size_t>(frame)];
}
