#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

/// Which kind of single-player enemy its object is: it selects the movement, gun, look and removal.
class EnemyType : public Component {
public:
    enum class Type : std::int32_t { Bomber = 0, Shooter_I = 1, Shooter_II = 2, Building = 3 };
    Type type = Type::Bomber;
};
