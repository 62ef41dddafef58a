/*
 * Runs the doors of a room and the chain that fills it with enemies. A room sleeps until its
 * players are inside, then shuts the doors and activates its children. Emitters launch pods, and a
 * pod turns into an enemy entered both in its emitter's slot and in the room's list. The room
 * drops emptied references every frame and opens its doors once none is left, so enemies need not
 * report their end. The tutorial classes stand apart: a door opened by dashes and a video shown to
 * a standing player.
 */
#include "legacy/rooms/Rooms.h"

#include <algorithm>

#include "engine/base/Device.h"
#include "engine/base/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Application.h"
#include "legacy/Lookups.h"
#include "legacy/player/PlayerMovement.h"

namespace {

/// Turns the door about its vertical axis toward `degrees` by the factor 5 × frame time.
void Swing(SceneObject& door, float degrees) {
    // Each frame covers a share of the angle still left, a tenth of it at 0.02 s, so the door
    // slows down and only approaches its target.
    door.SetLocalRotation(Math::Slerp(door.LocalRotation(), Math::Euler(0, degrees, 0), 5 * Time::DeltaTime()));
}

/// The room among the descendants of the object's topmost ancestor.
DoorTrigger* RoomOf(SceneObject& object) { return object.Root().GetComponentInChildren<DoorTrigger>(true); }

}  // namespace

// The room.

void DoorTrigger::OnCreate() {
    // This list fixes how many players must be inside before the room wakes; it is not refreshed
    // later.
    for (PlayerMovement* player : FindObjectsOfType<PlayerMovement>()) playerMovements.emplace_back(player);
    if (entryDoor && exitDoor) {
        const Vector3 a = entryDoor->Position(), b = exitDoor->Position();
        // Doors 12 apart give a radius of 4 around the midpoint. In an unscaled room that leaves 2
        // units before each door, so players are clear of the doorway when the doors start to
        // shut.
        if (auto* sphere = GetComponent<SphereCollider>()) sphere->SetRadius(Math::Distance(a, b) / 3);
        Object().SetPosition((a + b) * 0.5f);
    }
}

void DoorTrigger::OnFirstFrame() {
    for (SceneObject* child : Object().Children()) {
        // Wake switches exactly these children back on, so they are listed here as they are
        // switched off.
        SpawnerAndEffects.emplace_back(child);
        child->SetActive(false);
    }
}

void DoorTrigger::OnTriggerEnter(Collider& other) {
    if (!other.Object().GetComponent<PlayerMovement>()) return;
    ++playerCount;
    // The room wakes when the last of the known players enters, not the first.
    if (playerCount != static_cast<int>(playerMovements.size())) return;
    if (auto* sphere = GetComponent<SphereCollider>()) sphere->SetEnabled(false);  // for good
    lockTheDoorNow = true;
    Wake();
}

void DoorTrigger::OnTriggerExit(Collider& other) {
    if (other.Object().GetComponent<PlayerMovement>()) --playerCount;
}

void DoorTrigger::Wake() {
    if (hasEnabledSpawnerAndAOE) return;
    for (auto& object : SpawnerAndEffects)
        if (object) object->SetActive(true);
    hasEnabledSpawnerAndAOE = true;
    Count();
}

void DoorTrigger::Count() {
    spawnedEnemies.remove_if([](const Ref<SceneObject>& o) { return !o; });
    spawnerBodies.remove_if([](const Ref<SceneObject>& o) { return !o; });
    // Spawner bodies count like enemies: the room is not cleared while one of them stands.
    totalEnemiesAlive = static_cast<int>(spawnedEnemies.size() + spawnerBodies.size());
}

void DoorTrigger::OnFrame() {
    Count();
    if (lockTheDoorNow) {
        const Quaternion closed = Math::Euler(0, DoorAngles::Closed, 0);
        for (SceneObject* door : {entryDoor.Get(), exitDoor.Get()}) {
            if (!door) continue;
            Swing(*door, DoorAngles::Closed);
            // For unit quaternions the dot product nears 1 as the rotations meet; this limit is
            // about 0.16 degrees. Swing only approaches its target, so a test for equality might
            // not end.
            if (glm::dot(door->LocalRotation(), closed) > 0.999999f) lockTheDoorNow = false;
        }
    }
    // A room that has not been woken may have empty lists too, and must not count as cleared.
    if (totalEnemiesAlive <= 0 && hasEnabledSpawnerAndAOE) cleared_ = true;
    if (cleared_) {
        // Once cleared the doors keep opening, whatever the emitters release afterwards.
        for (SceneObject* door : {entryDoor.Get(), exitDoor.Get()})
            if (door) Swing(*door, DoorAngles::Open);
        // Schedules the removal once; the doors go on swinging open during the 60 seconds.
        if (!removalScheduled_) {
            removalScheduled_ = true;
            Destroy(Object(), 60);
        }
    }
}

// The emitter.

void EnemySpawnerSpawner::OnCreate() { doorTrigger = RoomOf(Object()); }

void EnemySpawnerSpawner::OnFirstFrame() {
    // A negative limit counts as zero, since as a vector size it would become huge. A limit of 3
    // gives three empty slots, and so at most three living enemies from this emitter.
    spawnedEnemies.assign(std::max(enemySpawnLimit, 0), Ref<SceneObject>());
    SceneObject* parent = Object().Parent();
    SceneObject* grandparent = parent ? parent->Parent() : nullptr;
    // Pods start one unit above the grandparent, or above the emitter itself without one. The
    // point is read once and does not follow later movement.
    targetPosition = (grandparent ? grandparent : &Object())->Position() + Math::Up;
}

bool EnemySpawnerSpawner::HasFreeSlot() const {
    return std::any_of(spawnedEnemies.begin(), spawnedEnemies.end(), [](const Ref<SceneObject>& s) { return !s; });
}

void EnemySpawnerSpawner::OnFixedFrame() {
    const float step = Time::FixedDeltaTime();
    nextTimeToSpawn -= step;
    SceneObject& self = Object();
    // Turning 100 degrees per second spreads the pods: with a spawnRate of 1 they leave about 100
    // degrees apart.
    self.SetLocalRotation(self.LocalRotation() * Math::AngleAxis(100 * step, Math::Up));
    // A slot is filled when a pod releases its enemy, not at launch, so several pods may be flying
    // toward one free slot. Release settles which of them gets it.
    if (nextTimeToSpawn < 0 && HasFreeSlot()) {
        SceneObject& pod = Instantiate(enemySpawner, targetPosition, Legacy::LookAlong(self.Forward()));
        if (auto* spawner = pod.GetComponent<EnemySpawner>()) spawner->SetEnemySpawnerSpawner(this);
        nextTimeToSpawn = spawnRate;
    }
}

// The pod.

void EnemySpawner::OnFirstFrame() {
    // The index needs a Range that leaves out its upper bound. An empty list gives an empty
    // template, which Release checks for.
    enemyToSpawn = enemies.empty() ? Template() : enemies[Random::Range(0, static_cast<int>(enemies.size()))];
    speed = static_cast<float>(Random::Range(1, 5));
    StartRoutine(Release());
}

void EnemySpawner::OnFrame() {
    SceneObject& self = Object();
    self.SetPosition(self.Position() + self.Forward() * (speed * Time::DeltaTime()));
}

Routine EnemySpawner::Release() {
    co_await Wait::Seconds(spawnDelay);
    if (!enemyToSpawn) co_return;  // keeps flying
    SceneObject& self = Object();
    EnemySpawnerSpawner* emitter = enemySpawnerSpawner.Get();
    // Looked up after the wait, because other pods may have taken the slots in the meantime.
    auto slot = emitter ? std::find_if(emitter->spawnedEnemies.begin(), emitter->spawnedEnemies.end(),
                                       [](const Ref<SceneObject>& s) { return !s; })
                        : std::vector<Ref<SceneObject>>::iterator();
    // The emitter is tested first: without one, slot belongs to no vector and must not be
    // compared. A pod that finds no slot vanishes without an enemy.
    if (!emitter || slot == emitter->spawnedEnemies.end()) {
        Destroy(self);
        co_return;
    }
    SceneObject& enemy = Instantiate(enemyToSpawn, self.Position(), self.Rotation());
    *slot = enemy;
    if (emitter->doorTrigger) emitter->doorTrigger->spawnedEnemies.emplace_back(enemy);
    Destroy(self);
}

// Spawner bodies and turrets.

void EnemySpawnerBody::OnCreate() {
    if (DoorTrigger* room = RoomOf(Object())) room->spawnerBodies.emplace_back(Object());
}

void EnemySpawnerBody::OnDestroy() {
    // The particle systems are searched from the parent, so those beside the body stop as well.
    if (SceneObject* parent = Object().Parent())
        for (ParticleSystem* particles : parent->GetComponentsInChildren<ParticleSystem>(true)) particles->Stop();
}

void TurretEnemy::OnFirstFrame() {
    SceneObject* parent = Object().Parent();
    SceneObject* grandparent = parent ? parent->Parent() : nullptr;
    if (!grandparent) return;
    // A turret does not come from a pod, so it enters itself in the room's list, provided the room
    // is its grandparent.
    if (auto* room = grandparent->GetComponent<DoorTrigger>()) room->spawnedEnemies.emplace_back(Object());
}

// The tutorial.

void DoorTriggerOnPlayerAction::OnCreate() {
    // A scene without a player has nothing to open this door.
    playerMovement = FindObjectOfType<PlayerMovement>();
}

void DoorTriggerOnPlayerAction::OnFrame() {
    // The dash total does not fall, so after the third dash the door swings on every frame until
    // this object goes.
    if (!playerMovement || playerMovement->TotalDashesPerformed() < 3) return;
    if (exitDoor) Swing(*exitDoor, DoorAngles::Open);
    if (!opening_) {
        opening_ = true;
        Destroy(Object(), 10);
    }
}

void TutorialVideoPlayer::OnFirstFrame() { playerLayer = Layers::NameToLayer("Player"); }

void TutorialVideoPlayer::OnTriggerStay(Collider& other) {
    SceneObject& object = other.Object();
    if (object.Layer() != playerLayer || !object.GetComponent<PlayerMovement>()) return;
    auto* body = object.GetComponent<CharacterController>();
    const float speed = body ? Math::Length(body->Velocity()) : 0;
    // Speeds above 0 and up to 0.1 match neither branch and leave the video as it was, so tiny
    // movements do not make it flicker. A player without a controller counts as standing.
    if (speed == 0) {
        videoPlayer->clip = videoClip;
        videoPlayer->Object().SetActive(true);
        rawImage->Object().SetActive(true);
    } else if (speed > 0.1f) {
        videoPlayer->Object().SetActive(false);
        rawImage->Object().SetActive(false);
    }
}
