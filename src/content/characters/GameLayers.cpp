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
    for (int body : {Player, Enemy, DeadPlayer, DeadEnemy}) Physics::IgnoreLayerCollision(Ragdoll, body);
    // The fallen lie through each other: each body then rests on the floor alone and soon sleeps, where a heap
    // of them would keep one another awake.
    Physics::IgnoreLayerCollision(Ragdoll, Ragdoll);
    for (int dead : {DeadPlayer, DeadEnemy})
        for (int living : {Player, Enemy}) Physics::IgnoreLayerCollision(dead, living);
}

}  // namespace Content::GameLayers
