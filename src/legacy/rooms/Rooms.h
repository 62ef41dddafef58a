#pragma once

#include <list>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/Effects.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"

class PlayerMovement;
class EnemySpawnerSpawner;

/// Door angles about the vertical axis, in degrees.
namespace DoorAngles {
inline constexpr float Closed = 1;
inline constexpr float Open = 135;
}  // namespace DoorAngles

/// A room between two doors: once every player is inside, the doors swing shut and its contents wake; they open
/// again when no spawner body and no enemy released for it is left.
class DoorTrigger : public Component, public TriggerReceiver {
public:
    Ref<SceneObject> entryDoor;
    Ref<SceneObject> exitDoor;
    std::vector<Ref<SceneObject>> SpawnerAndEffects;
    std::list<Ref<SceneObject>> spawnedEnemies;
    std::list<Ref<SceneObject>> spawnerBodies;
    std::vector<Ref<PlayerMovement>> playerMovements;
    int playerCount = 0;
    bool lockTheDoorNow = false;
    bool hasEnabledSpawnerAndAOE = false;
    int totalEnemiesAlive = 0;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Count();
    void Wake();

    bool cleared_ = false;
    bool removalScheduled_ = false;
};

/// A spinning emitter that launches spawner pods while its room has free enemy slots.
class EnemySpawnerSpawner : public Component {
public:
    std::vector<Ref<SceneObject>> spawnedEnemies;
    float spawnRate = 1;
    int enemySpawnLimit = 3;
    Template enemySpawner;
    Ref<DoorTrigger> doorTrigger;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFixedFrame() override;

private:
    bool HasFreeSlot() const;

    float nextTimeToSpawn = 0;
    Vector3 targetPosition{0, 0, 0};
};

/// A pod in flight: after its delay it turns into one of its enemies, if its emitter has a slot left.
class EnemySpawner : public Component {
public:
    std::vector<Template> enemies;
    float spawnDelay = 1;
    Ref<EnemySpawnerSpawner> enemySpawnerSpawner;
    Template enemyToSpawn;
    float speed = 0;

    void SetEnemySpawnerSpawner(EnemySpawnerSpawner* emitter) { enemySpawnerSpawner = emitter; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Routine Release();
};

/// A destructible spawner body: its room stays locked while it stands.
class EnemySpawnerBody : public Component {
protected:
    void OnCreate() override;
    void OnDestroy() override;
};

/// Counts a turret for the room it stands in.
class TurretEnemy : public Component {
protected:
    void OnFirstFrame() override;
};

/// The tutorial's exit door: it opens once the player has dashed three times.
class DoorTriggerOnPlayerAction : public Component {
public:
    Ref<SceneObject> exitDoor;
    Ref<PlayerMovement> playerMovement;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    bool opening_ = false;
};

/// Shows the tutorial clip while the player stands still in its zone.
class TutorialVideoPlayer : public Component, public TriggerReceiver {
public:
    Ref<VideoPlayer> videoPlayer;
    std::shared_ptr<VideoClip> videoClip;
    Ref<Image> rawImage;
    int playerLayer = -1;

    void OnTriggerStay(Collider& other) override;

protected:
    void OnFirstFrame() override;
};
