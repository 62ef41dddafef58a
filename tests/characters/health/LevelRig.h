#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "characters/health/HealthSystem.h"
#include "characters/health/PlayerTracker.h"
#include "characters/health/RevivalSystem.h"
#include "characters/health/VictoryTrigger.h"
#include "characters/hub/CharacterAbilityPoints.h"
#include "characters/hub/CharacterAnimator.h"
#include "characters/hub/CharacterBasic.h"
#include "characters/presentation/CameraShaker.h"
#include "characters/presentation/NetworkFollowCamera.h"
#include "characters/weapons/ProjectileSpawner.h"
#include "characters/weapons/WeaponSelector.h"
#include "core/flow/GameManager.h"
#include "core/input/CameraService.h"
#include "core/input/InputManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Rig.h"
#include "engine/audio/Audio.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/net/TransformSync.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "progression/save/CloudSaveManager.h"
#include "progression/skins/SkinDatabase.h"
#include "session/hud/HUDManager.h"
#include "session/hud/OverheadHealthBar.h"
#include "support/NetworkRig.h"

/// A level with the tracker and an exit zone, characters with a hub and health, and the game-flow hub
/// and save manager kept from the menu; each device notes the game-flow events it hears.
class LevelRig : public NetworkRig {
public:
    static constexpr int LivingLayer = 8;
    static constexpr int DeadLayer = 9;
    static constexpr int FloorLayer = 3;
    static constexpr const char* LevelCameraName = "Level Camera";

    /// Two looks for the characters; the first is the default skin, also known by the id the record repair writes.
    static std::shared_ptr<const General::SkinDatabase> Skins() {
        static const auto skins = [] {
            auto db = std::make_shared<General::SkinDatabase>();
            auto pedestrian = Mesh::Cube(), rival = Mesh::Sphere();
            db->skins = {{GameData::StarterSkinId, pedestrian}, {"default", pedestrian}, {"rival in red", rival}};
            return db;
        }();
        return skins;
    }

    /// The name and health bar over another player's character.
    static Template OverheadBar() {
        static Template bar("Overhead bar", [](SceneObject& root) {
            auto& canvas = root.AddComponent<Canvas>();
            canvas.renderMode = Canvas::Mode::World;
            auto& overhead = root.AddComponent<UI::OverheadHealthBar>();
            overhead.healthBarCanvas = &canvas;
            overhead.healthBarForegroundImage = &root.AddChild("Fill").AddComponent<Image>();
            auto& name = root.AddChild("Name").AddComponent<Label>();
            name.SetText("Player");
            overhead.playerNameText = &name;
        });
        return bar;
    }

    /// An animation controller with the names a character's controller provides: a state for each flag on
    /// layer 0, entered at once when its flag is raised, and the aim on layer 1.
    static std::shared_ptr<const AnimatorController> Moves() {
        static const std::shared_ptr<const AnimatorController> moves = [] {
            auto c = AnimatorController::Make();
            c->Float("Blend", 1).Float("Multiplier", 1).Trigger("GetHit").Int("HitIndex");
            auto& base = c->Layer("Base");
            struct Move {
                const char* state;
                const char* flag;
                float length;
                bool loops;
            };
            for (Move m : {Move{"Idle", "Idle", 2, true}, Move{"Walking", "Walk", 1, true},
                           Move{"Running", "Run", 0.8f, true}, Move{"Dash", "Dash", 0.4f, false},
                           Move{"SpinningJump", "SpinningJump", 1.2f, false}, Move{"BackSlide", "BackSlide", 1, false},
                           Move{"Dead", "Dead", 1, false}, Move{"Revive", "Revive", 1, true},
                           Move{"Falling", "Falling", 1, true}, Move{"Attack", "Attack", 1, true}}) {
                c->Bool(m.flag);
                base.AddState(m.state, AnimationClip::Make(m.state, m.length).Looping(m.loops).Done());
                base.AddTransitionFromAny(m.state, 0).When(m.flag);
            }
            c->Layer("Aim").Weight(0).Mask({"Spine"}).AddState("Aim");
            return c;
        }();
        return moves;
    }

    /// A gun in three modes: pistol and automatic shots share one bullet, the special shot bursts.
    static void Arm(Character::WeaponSelector& selector) {
        static Template bullet("Bullet", [](SceneObject& root) {
            root.AddComponent<Pooling::Projectiles::NormalProjectile>().projectileForce = 100;
        });
        static Template shell("Shell", [](SceneObject& root) {
            root.AddComponent<Pooling::Projectiles::ExplodingProjectile>().explosionRadius = 3;
        });
        SceneObject& root = selector.Object();
        selector.muzzle = &root.AddChild("Muzzle");
        selector.muzzle->SetLocalPosition({1, 1, 0});
        selector.aimTarget = &root.AddChild("Aim target");
        selector.aimTarget->SetLocalPosition({10, 1, 0});
        for (auto [type, shot, rate, damage] : {std::tuple{Character::WeaponType::Pistol, bullet, 1.0f, 10},
                                                std::tuple{Character::WeaponType::Smg, bullet, 5.0f, 10},
                                                std::tuple{Character::WeaponType::Explosive, shell, 1.0f, 50}}) {
            Character::WeaponModeConfig c;
            c.weaponType = type;
            c.projectileTemplate = shot;
            c.fireRatePerSecond = rate;
            c.projectileDamage = damage;
            c.collisionLayerMask = AllLayers & ~(1u << DeadLayer);
            selector.weaponModesConfig.push_back(c);
        }
    }

    /// A character with all six companions, animated by the controller above, with a skin and a ragdoll whose head
    /// is a body of its own; players can revive each other. A player moves by a character controller; an enemy
    /// carries a plain capsule and lands on the floor.
    static Template CharacterTemplate(const char* name, Character::CharacterType type) {
        return Template(name, [type](SceneObject& root) {
            root.SetTag(type == Character::CharacterType::Player ? "Player" : "Enemy");
            root.AddComponent<NetworkedObject>();
            auto& hub = root.AddComponent<Character::CharacterBasic>();
            hub.characterType = type;
            auto& health = root.AddComponent<Character::HealthSystem>();
            health.maxHealth = 100;
            health.originalLayer = 1u << LivingLayer;
            health.deadLayer = 1u << DeadLayer;
            hub.healthSystem = &health;
            hub.characterAnimator = &root.AddComponent<Character::CharacterAnimator>();
            hub.characterAbilityPoints = &root.AddComponent<Character::CharacterAbilityPoints>();
            hub.weaponSelector = &root.AddComponent<Character::WeaponSelector>();
            hub.projectileSpawner = &root.AddComponent<Pooling::Spawners::ProjectileSpawner>();
            Arm(*hub.weaponSelector);
            root.AddComponent<AudioSource>();
            if (type == Character::CharacterType::Player) {
                auto& controller = root.AddComponent<CharacterController>();
                controller.SetCenter({0, 1, 0});
                hub.controller = &controller;
            } else {
                root.AddComponent<CapsuleCollider>().SetCenter({0, 1, 0});
                hub.obstacleLayerMask = 1u << FloorLayer;
            }
            hub.characterMeshRenderer = &root.AddChild("Body").AddComponent<SkinnedMeshRenderer>();
            hub.skinDatabase = Skins();
            hub.overheadUITemplate = OverheadBar();
            hub.aimRig = &root.AddComponent<Rig>();
            root.AddComponent<Animator>().SetController(Moves());
            root.AddChild("Spine");
            auto& head = root.AddChild("Head");
            head.SetLocalPosition({0, 1.7f, 0});
            head.AddComponent<SphereCollider>().SetEnabled(false);
            head.AddComponent<RigidBody>();
            if (type == Character::CharacterType::Player)
                root.AddComponent<Character::RevivalSystem>().deadPlayerLayer = 1u << DeadLayer;
        });
    }
    /// A player character followed by its owner's camera.
    static Template Gunner() {
        static Template gunner("Gunner", [](SceneObject& root) {
            CharacterTemplate("Gunner", Character::CharacterType::Player).Build(root);
            auto& camera = root.AddComponent<Character::NetworkFollowCamera>();
            camera.trackingTarget = &root;
            camera.playerCameraTemplate = Template("Player Camera", [](SceneObject& c) {
                c.AddComponent<VirtualCamera>();
                c.AddComponent<CameraNoise>().frequencyGain = 0;
                c.AddComponent<General::CameraShaker>();
            });
        });
        return gunner;
    }
    static Template Player() { return CharacterTemplate("Player", Character::CharacterType::Player); }
    static Template Walker() { return CharacterTemplate("Walker", Character::CharacterType::Walker); }
    /// A walker whose pose travels, with a live ragdoll head that the first frame must switch off.
    static Template Brute() {
        static Template brute("Brute", [](SceneObject& root) {
            CharacterTemplate("Brute", Character::CharacterType::Walker).Build(root);
            root.AddComponent<TransformSync>();
            auto& head = *root.Find("Head");
            head.GetComponent<SphereCollider>()->SetEnabled(true);
            head.GetComponent<RigidBody>()->SetIsKinematic(false);
        });
        return brute;
    }

    /// The menu, whose network manager knows the rig's templates and `extraTemplates`, and the level, which
    /// `furnish` adds to.
    static std::vector<SceneDefinition> Scenes(std::vector<Template> extraTemplates = {},
                                               std::function<void(Scene&)> furnish = {}) {
        return {{"Main Menu",
                 [extraTemplates](Scene& s) {
                     auto& manager = s.AddObject("NetworkManager");
                     auto& templates = manager.AddComponent<NetworkController>().networkTemplates;
                     templates = {Player(), Walker(), Gunner(), Brute()};
                     templates.insert(templates.end(), extraTemplates.begin(), extraTemplates.end());
                     s.AddObject("GameManager").AddComponent<Managers::GameManager>();
                     s.AddObject("CloudSaveManager").AddComponent<CloudSaveManager>();
                 }},
                {"Level 1", [furnish](Scene& s) {
                     // The level's own view from high above, until an owner's follow camera takes over.
                     auto& main = s.AddObject("Main Camera");
                     main.SetTag("MainCamera");
                     main.AddComponent<Camera>();
                     main.AddComponent<CameraBrain>();
                     auto& view = s.AddObject(LevelCameraName);
                     view.SetPositionAndRotation({0, 20, -10}, Math::Euler(60, 0, 0));
                     view.AddComponent<VirtualCamera>().priority = 0;
                     s.AddObject("CameraService").AddComponent<Services::CameraService>();
                     Floor(s, 0);
                     s.AddObject("InputManager").AddComponent<Services::InputManager>();
                     auto& hud = s.AddObject("HUDManager").AddComponent<UI::PlayerHUD::HUDManager>();
                     hud.inGameUITemplate = Template("In-game UI", [](SceneObject&) {});
                     hud.safeArea = &s.AddObject("Safe Area");
                     auto& tracker = s.AddObject("PlayerTracker");
                     tracker.AddComponent<NetworkedObject>();
                     tracker.AddComponent<Character::PlayerTracker>();
                     auto& exit = s.AddObject("Exit");
                     exit.SetPosition({0, 0, 50});
                     exit.AddComponent<NetworkedObject>();
                     exit.AddComponent<General::Managers::VictoryTrigger>();
                     auto& zone = exit.AddComponent<BoxCollider>();
                     zone.SetSize({10, 4, 10});
                     zone.SetIsTrigger(true);
                     if (furnish) furnish(s);
                 }}};
    }

    /// A wide floor whose top lies at `height`.
    static SceneObject& Floor(Scene& s, float height) {
        auto& floor = s.AddObject("Floor");
        floor.SetLayer(FloorLayer);
        floor.SetPosition({0, height - 1.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({200, 3, 200});
        return floor;
    }

    /// A device on the menu; its network manager is kept across loads and its game-flow events noted.
    TestApp& Add() {
        TestApp& t = NetworkRig::Add(Scenes(extraTemplates, furnishLevel));
        t.In([&] {
            t->KeepAcrossLoads(*t->FindObject("NetworkManager"));
            auto& hub = *Managers::GameManager::Instance();
            auto& notes = events[&t];
            hub.OnAllPlayersDead.Add(&hub, [&notes] { notes.push_back("all down"); });
            hub.OnGameOver.Add(&hub, [&notes] { notes.push_back("game over"); });
            hub.OnGameVictory.Add(&hub, [&notes] { notes.push_back("victory"); });
        });
        return t;
    }

    /// The host in the level with `clients` clients joined.
    TestApp& Host(int clients = 0) {
        TestApp& host = Add();
        for (int i = 0; i < clients; ++i) Add();
        Net(host, [](NetworkController& n) {
            // As the level's disconnect handler does, the player of a client who left goes with it.
            n.OnClientDisconnected.Add(&n, [&n](ClientId client) {
                if (NetworkedObject* player = n.PlayerObjectOf(client)) player->Despawn(true);
            });
            return n.StartHost() && n.LoadScene("Level 1");
        });
        for (std::size_t i = 1; i < apps.size(); ++i) Join(*apps[i]);
        RunFor(1);
        return host;
    }

    /// Spawns a client's player character on the host; the peers see it half a second later.
    NetworkedObjectId SpawnPlayer(ClientId client, Vector3 at = {}) {
        NetworkedObjectId id = 0;
        apps.front()->In([&] {
            SceneObject& o = Instantiate(Player(), at, Math::Identity);
            o.GetComponent<NetworkedObject>()->SpawnAsPlayerObject(client, false);
            id = o.GetComponent<NetworkedObject>()->Id();
        });
        RunFor(0.5);
        return id;
    }
    NetworkedObjectId SpawnGunner(ClientId client, Vector3 at = {}) {
        NetworkedObjectId id = 0;
        apps.front()->In([&] {
            SceneObject& o = Instantiate(Gunner(), at, Math::Identity);
            o.GetComponent<NetworkedObject>()->SpawnAsPlayerObject(client, false);
            id = o.GetComponent<NetworkedObject>()->Id();
        });
        RunFor(0.5);
        return id;
    }
    NetworkedObjectId SpawnEnemy(Vector3 at = {}, const Template& enemy = Walker()) {
        NetworkedObjectId id = 0;
        apps.front()->In([&] {
            SceneObject& o = Instantiate(enemy, at, Math::Identity);
            o.GetComponent<NetworkedObject>()->Spawn();
            id = o.GetComponent<NetworkedObject>()->Id();
        });
        RunFor(0.5);
        return id;
    }

    /// The health of a spawned character as this device sees it.
    static Character::HealthSystem* Health(TestApp& t, NetworkedObjectId id) {
        return Net(t, [&](NetworkController& n) {
            NetworkedObject* o = n.SpawnedObject(id);
            return o ? o->GetComponent<Character::HealthSystem>() : nullptr;
        });
    }

    template <class C>
    static C* Find(TestApp& t, NetworkedObjectId id) {
        return Net(t, [&](NetworkController& n) {
            NetworkedObject* o = n.SpawnedObject(id);
            return o ? o->GetComponent<C>() : nullptr;
        });
    }

    /// Runs `body` on the device, then lets the messages it caused arrive everywhere.
    template <class F>
    void On(TestApp& t, F&& body) {
        t.In(body);
        RunFor(0.5);
    }

    std::map<TestApp*, std::vector<std::string>> events;
    /// Templates of a test's own that its devices can spawn, and what it adds to the level; set before the
    /// first device is added.
    std::vector<Template> extraTemplates;
    std::function<void(Scene&)> furnishLevel;
};
