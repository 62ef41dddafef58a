#include "content/characters/GameLayers.h"

#include "engine/physics/Physics.h"

namespace Content::GameLayers {

void Define() {
    Layers::SetName(Environment, "Environment");
    Layers::SetName(PlayerOnlyCollision, "PlayerOnlyCollision");
    Layers::SetName(Player, "Player");
    Layers::SetName(Enemy, "Enemy");
    Layers::SetName(DeadPlayer, "DeadPlayer");
    Layers::SetName(DeadEnemy, "DeadEnemy");
    Layers::SetName(Ragdoll, "Ragdoll");
    Physics::IgnoreLayerCollision(Enemy, PlayerOnlyCollision);
    // The fallen rest on the world and pass through all else: the characters, the player-only gates and each
    // other (each body then rests on the floor alone and soon sleeps, where a heap of them would keep one
    // another awake). So no query of the game's looks at their limbs either.
    for (int layer = 0; layer < LayerCount; ++layer)
        if (layer != Environment) Physics::IgnoreLayerCollision(Ragdoll, layer);
    for (int dead : {DeadPlayer, DeadEnemy})
        for (int living : {Player, Enemy}) Physics::IgnoreLayerCollision(dead, living);
}

}  // namespace Content::GameLayers
