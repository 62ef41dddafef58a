#pragma once

#include "engine/scene/Scene.h"

namespace Content {

/// The characters a level is played with.
struct LevelCast {
    Template player;
    Template walker;
    Template runner;
    Template exploder;
};

/// The depot: a loading yard, an alley of containers, a quarry cut and a sawmill, each held behind a gate
/// until its enemies are down, and the exit beyond the last gate.
void BuildLevel1(Scene& scene, const LevelCast& cast);

}  // namespace Content
