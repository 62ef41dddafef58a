#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

/// Sparks, puffs and flashes: particles thrown from its object along its forward within a cone, living a
/// while, fading from the start colour to the end colour and growing or shrinking to `endSize` × their start.
/// The simulation runs in the frame steps; the renderer draws the particles as soft discs facing the camera.
class ParticleSystem : public Component {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
    };

    float duration = 1;
    bool looping = false;
    bool playOnAwake = false;
    float startLifetime = 0.4f;
    float startSpeed = 4;
    float startSize = 0.25f;
    float endSize = 0;
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0);
    /// Particles a second while playing.
    float rateOverTime = 0;
    /// Particles at each start of a cycle.
    int burstCount = 12;
    /// Half the cone's angle in degrees; 180 throws every way.
    float spread = 25;
    Vector3 gravity{0, 0, 0};
    int maxParticles = 256;
    /// Adds its light to what is behind it (sparks, flames); else blends over it (smoke).
    bool additive = true;

    /// Starts this system and every one below it.
    void Play();
    void Stop(bool clear = false);
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    /// Playing, or particles still in flight.
    bool HasParticles() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void Start();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycle_ = 0;
    float owed_ = 0;
};

/// A ribbon left behind its moving object while it emits: each point lives `time` seconds, the ribbon narrowing
/// from `startWidth` at the head to `endWidth` at the tail and fading between the two colours.
class TrailRenderer : public Component {
public:
    struct Point {
        Vector3 position;
        double time;
    };

    float time = 0.3f;
    float startWidth = 0.3f;
    float endWidth = 0;
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0);
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void Clear() { points_.clear(); }
    const std::deque<Point>& Points() const { return points_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;

private:
    std::deque<Point> points_;
};

/// A clip of pictures shown one after another.
struct VideoClip {
    std::vector<std::shared_ptr<Texture>> frames;
    float frameRate = 24;
    float Length() const { return frameRate > 0 ? static_cast<float>(frames.size()) / frameRate : 0; }
};

/// Plays a clip of pictures on an interface image, in game time.
class VideoPlayer : public Component {
public:
    std::shared_ptr<VideoClip> clip;
    Ref<Image> targetImage;
    bool playOnAwake = true;
    bool isLooping = true;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    double Time() const { return time_; }
    /// The frame on show.
    int Frame() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void Show();
    bool playing_ = false;
    double time_ = 0;
};
