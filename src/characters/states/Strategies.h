#pragma once

namespace Pooling::Spawners {
class ProjectileSpawner;
}

namespace Character {
class WeaponSelector;
}

namespace Character::Strategies {

/// What the frame template of the states asks of a character's movement.
class IMovementStrategy {
public:
    virtual ~IMovementStrategy() = default;
    virtual void Enter() {}
    virtual void Move(float deltaTime) = 0;
    virtual void Exit() {}
};

/// What the frame template of the states asks of a character's aim.
class IAimStrategy {
public:
    virtual ~IAimStrategy() = default;
    virtual void Enter() {}
    virtual void Aim(float deltaTime) = 0;
    virtual void Exit() {}
};

/// What the frame template of the states asks of a character's attack.
class IAttackStrategy {
public:
    virtual ~IAttackStrategy() = default;
    virtual void Enter() {}
    virtual void Attack(IAimStrategy* aim, WeaponSelector* weaponSelector,
                        Pooling::Spawners::ProjectileSpawner* projectileSpawner) = 0;
    virtual void Exit() {}
};

}  // namespace Character::Strategies
