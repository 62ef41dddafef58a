#pragma once

#include <array>
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Component.h"

class EnemyType;
class FindClosestPlayer;
class HealthSystem;

/// Chases the nearest player on the navigation mesh once on screen, walks home when it is lost or far, and for
/// the circling shooter orbits it over eight compass points.
class EnemyMovement : public Component {
public:
    enum class State : std::int32_t { Idle = 0, Chasing = 1, Returning = 2 };

    State state = State::Idle;
    /// The compass points of the orbit; the diagonals are longer than 1.
    std::array<Vector3, 8> directions{{{0, 0, 1},
                                       {0.75f, 0, 0.75f},
                                       {1, 0, 0},
                                       {0.75f, 0, -0.75f},
                                       {0, 0, -1},
                                       {-0.75f, 0, -0.75f},
                                       {-1, 0, 0},
                                       {-0.75f, 0, 0.75f}}};
    std::int32_t directionIndex = 0;
    std::int32_t initialDirectionIndex = 0;
    Vector3 initialPosition{0, 0, 0};

    float DefaultMoveSpeed() const { return defaultMoveSpeed_; }
    SceneObject* TargetPlayer() const { return targetPlayer_.Get(); }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    /// The next point of the orbit around the player's position.
    Vector3 Orbit(Vector3 player);

    float defaultMoveSpeed_ = 0;
    Ref<SceneObject> targetPlayer_;
    Ref<NavigationAgent> agent;
    Ref<EnemyType> enemyType;
    Ref<FindClosestPlayer> findClosestPlayer;
    Ref<HealthSystem> healthSystem;
};
