#pragma once

#include "engine/physics/Layers.h"

/// The physics layers of the game's levels and characters.
namespace Content::GameLayers {

inline constexpr int Environment = 8;
/// Stops players but lets enemies pass.
inline constexpr int PlayerOnlyCollision = 9;
inline constexpr int Player = 10;
inline constexpr int Enemy = 11;
/// A player who is down and waits for a revive.
inline constexpr int DeadPlayer = 12;
inline constexpr int DeadEnemy = 13;
/// The limbs of the ragdolls: they rest on the world and pass through all else.
inline constexpr int Ragdoll = 14;

/// Names the layers on the running device and sets which of them pass through each other.
void Define();

}  // namespace Content::GameLayers
