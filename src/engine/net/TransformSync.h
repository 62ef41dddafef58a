#pragma once

#include <deque>
#include <vector>

#include "engine/base/Math.h"
#include "engine/net/NetworkedComponent.h"

/// Keeps an object's pose in step. Its authority (the owner, or the host when `ownerAuthority` is off)
/// sends the pose 30 times a second on the unreliable channel, quantised to about 14 bytes (a wrapping
/// millisecond stamp, packed positions, the rotation's smallest three in ten bits each), and a pose that
/// stands still four times a second; every other copy plays the poses back `interpolationDelay` seconds
/// behind, interpolating between them, and takes no root motion of its own animator. A disabled one
/// neither sends nor follows.
class TransformSync : public NetworkedComponent {
public:
    bool ownerAuthority = true;
    float interpolationDelay = 0.1f;
    /// Positions travel in steps of this size.
    static constexpr float PositionStep = 1.0f / 1024;

    bool IsAuthority() const;

protected:
    void OnSpawned() override;
    void OnLateFrame() override;
    bool OnUnreliable(Reader& in, ClientId sender) override;

private:
    struct Pose {
        double time;
        Vector3 position;
        Quaternion rotation;
    };
    void Send();
    void Follow();

    std::deque<Pose> poses_;
    double playback_ = -1;
    double lastSent_ = -1;
    std::vector<std::uint8_t> lastPose_;  ///< as last sent, less its stamp
    std::int64_t stamp_ = 0;              ///< the last pose's stamp, unwrapped
    double lastHeard_ = -1;
};
