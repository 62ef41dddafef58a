#pragma once

#include <cstdint>

namespace Character {

/// What kind of character an object is; it picks the strategies and the state-switching rules.
enum class CharacterType : std::int32_t { Turret = 0, Bomber = 1, Walker = 2, Player = 3, Runner = 4 };

}  // namespace Character
