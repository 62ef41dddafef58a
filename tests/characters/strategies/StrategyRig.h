#pragma once

#include <string>

#include "characters/health/LevelRig.h"
#include "characters/states/SpecialAttackStates.h"
#include "characters/strategies/AimStrategy.h"
#include "characters/strategies/AttackStrategy.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/navigation/Navigation.h"

/// A level for the strategies: players on the living layer face enemies on their own layer, walls block
/// sight, and a navigation mesh covers the middle of the floor. Its characters carry what their
/// strategies use: the player its aim rig, the enemies an animator with the walking and running states,
/// a navigation agent and attack points, the turret a gun.
class StrategyRig : public LevelRig {
public:
    static constexpr int EnemyLayer = 11;
    static constexpr int WallLayer = 12;
    static constexpr int NavigationLayer = 13;

    StrategyRig() {
        extraTemplates = {Aimer(), Brawler(Character::CharacterType::Walker), Brawler(Character::CharacterType::Runner),
                          Stalker(), Turret()};
        furnishLevel = [](Scene& s) {
            // The mesh lies on a slab of its own at the floor's height, so the bake stays small.
            auto& ground = s.AddObject("Walkable ground");
            ground.SetLayer(NavigationLayer);
            ground.SetPosition({0, -0.5f, 0});
            ground.AddComponent<BoxCollider>().SetSize({40, 1, 40});
            auto& surface = s.AddObject("Navigation").AddComponent<NavigationSurface>();
            surface.layers = (1u << NavigationLayer) | (1u << WallLayer);
        };
    }

    /// A player whose aim target hangs 10 ahead below the holder, with its rest marker there too.
    static Template Aimer() {
        static Template aimer("Aimer", [](SceneObject& root) {
            CharacterTemplate("Aimer", Character::CharacterType::Player).Build(root);
            root.SetLayer(LivingLayer);
            auto& hub = *root.GetComponent<Character::CharacterBasic>();
            hub.opponentLayerMask = 1u << EnemyLayer;
            hub.obstacleLayerMask = 1u << WallLayer;
            hub.aimTargetHolder = &root.AddChild("Aim holder");
            hub.aimTargetHolder->SetLocalPosition({0, 1, 0});
            hub.aimTarget = &hub.aimTargetHolder->AddChild("Aim target");
            hub.aimTarget->SetLocalPosition({0, 0, 10});
            hub.aimTargetOriginalPosition = &root.AddChild("Aim rest");
            hub.aimTargetOriginalPosition->SetLocalPosition({0, 1, 10});
            hub.aimTargetDestination = &root.AddChild("Aim destination");
            auto& selector = *root.GetComponent<Character::WeaponSelector>();
            selector.aimTarget = hub.aimTarget;
            for (auto& mode : selector.weaponModesConfig) mode.collisionLayerMask = 1u << EnemyLayer;
        });
        return aimer;
    }

    /// An enemy that lands on the floor, chases on the mesh and strikes from two attack points ahead.
    static Template Brawler(Character::CharacterType type) {
        static Template walker = MakeBrawler("Walker brawler", Character::CharacterType::Walker, Controller());
        static Template runner = MakeBrawler("Runner brawler", Character::CharacterType::Runner, Controller());
        return type == Character::CharacterType::Runner ? runner : walker;
    }
    /// A walker whose walking clip plays from the start and carries it 1.5 units a second.
    static Template Stalker() {
        static Template stalker = MakeBrawler("Stalker", Character::CharacterType::Walker, [] {
            auto c = AnimatorController::Make();
            c->Layer("Base").AddState("Walking", AnimationClip::Make("Walking", 1)
                                                     .Looping()
                                                     .RootMotion()
                                                     .Move("", {{0, {0, 0, 0}}, {1, {0, 0, 1.5f}}})
                                                     .Done());
            return c;
        }());
        return stalker;
    }

    /// A turret with a gun 1 above its base that fires along its own forward.
    static Template Turret() {
        static Template turret("Turret", [](SceneObject& root) {
            CharacterTemplate("Turret", Character::CharacterType::Turret).Build(root);
            root.SetLayer(EnemyLayer);
            auto& hub = *root.GetComponent<Character::CharacterBasic>();
            hub.opponentLayerMask = (1u << LivingLayer) | (1u << DeadLayer);  // the dead are told apart by health
            hub.obstacleLayerMask = 1u << WallLayer;
            Gun(hub, {0, 1, 0.5f});
            hub.aimTarget = hub.weaponSelector->aimTarget;
        });
        return turret;
    }

    static constexpr float Frame = 1.0f / 60;

    static Services::InputManager& Input(TestApp& t) {
        Services::InputManager* input = nullptr;
        t.In([&] { input = Services::InputManager::Instance().Get(); });
        return *input;
    }
    static Vector3 Position(TestApp& t, const SceneObject& o) {
        Vector3 p;
        t.In([&] { p = o.Position(); });
        return p;
    }
    /// The middle of the character's body, where a shot at it should land.
    static Vector3 Middle(TestApp& t, const Character::CharacterBasic* c) {
        Vector3 p;
        t.In([&] { p = c->Object().GetComponent<Collider>()->WorldBounds().center; });
        return p;
    }

    /// A spawned character of one of the rig's templates, set where the test wants it.
    Character::CharacterBasic* Spawn(const Template& what, Vector3 at,
                                     ClientId owner = NetworkController::HostClientId) {
        Character::CharacterBasic* hub = nullptr;
        apps.front()->In([&] {
            SceneObject& o = Instantiate(what, at, Math::Identity);
            auto* networked = o.GetComponent<NetworkedObject>();
            if (what.Name() == Aimer().Name())
                networked->SpawnAsPlayerObject(owner, false);
            else
                networked->Spawn();
            hub = o.GetComponent<Character::CharacterBasic>();
        });
        return hub;
    }

    /// A spawned turret whose aim and attack run each frame as a state machine with rules for turrets
    /// would run them; the hub's own frame, which finds no such rules, is switched off.
    Character::CharacterBasic* SpawnTurret(Vector3 at) {
        Character::CharacterBasic* hub = Spawn(Turret(), at);
        apps.front()->In([&] {
            hub->SetEnabled(false);
            hub->Object().AddComponent<TurretFrame>().hub = hub;
        });
        return hub;
    }
    struct TurretFrame : Component {
        Character::CharacterBasic* hub = nullptr;
        void OnFrame() override {
            auto* aim = hub->AimStrategy();
            aim->Aim(*hub, Time::DeltaTime());
            hub->AttackStrategy()->Attack(*hub, aim, hub->weaponSelector.Get(), hub->projectileSpawner.Get());
        }
    };

    /// A box on the sight-blocking layer.
    static SceneObject& Wall(TestApp& t, Vector3 centre, Vector3 size) {
        SceneObject* wall = nullptr;
        t.In([&] {
            wall = &t->ActiveScene().AddObject("Wall");
            wall->SetLayer(WallLayer);
            wall->SetPosition(centre);
            wall->AddComponent<BoxCollider>().SetSize(size);
        });
        return *wall;
    }

    /// Bakes the mesh anew, with the walls added since.
    static void Rebake(TestApp& t) {
        t.In([&] { t->FindObjectsOfType<NavigationSurface>().at(0)->Bake(); });
    }

private:
    static Template MakeBrawler(const char* name, Character::CharacterType type,
                                std::shared_ptr<AnimatorController> controller) {
        return Template(name, [name, type, controller](SceneObject& root) {
            CharacterTemplate(name, type).Build(root);
            root.SetLayer(EnemyLayer);
            auto& hub = *root.GetComponent<Character::CharacterBasic>();
            hub.GetComponent<Character::HealthSystem>()->originalLayer = 1u << EnemyLayer;
            hub.opponentLayerMask = 1u << LivingLayer;
            hub.attackDamage = 15;
            root.GetComponent<Animator>()->SetController(controller);
            auto& agent = root.AddComponent<NavigationAgent>();
            agent.SetEnabled(false);  // until it lands
            hub.navMeshAgent = &agent;
            auto& selector = Gun(hub, {0, 1, 0.5f});
            for (float x : {-0.3f, 0.3f}) {
                auto& point = root.AddChild("Attack point");
                point.SetLocalPosition({x, 1, 0.8f});
                selector.attackPoints.emplace_back(point);
            }
        });
    }

    /// A pistol that fires fast, its muzzle at `muzzle` and its aim target 10 ahead of it; its shots are only
    /// counted, they hit nothing.
    static Character::WeaponSelector& Gun(Character::CharacterBasic& hub, Vector3 muzzle) {
        static Template bullet("Quick bullet",
                               [](SceneObject& shot) { shot.AddComponent<Pooling::Projectiles::NormalProjectile>(); });
        auto& selector = *hub.weaponSelector;
        selector.muzzle->SetLocalPosition(muzzle);
        selector.aimTarget->SetLocalPosition(muzzle + Vector3{0, 0, 10});
        selector.weaponModesConfig.clear();
        Character::WeaponModeConfig pistol;
        pistol.weaponType = Character::WeaponType::Pistol;
        pistol.projectileTemplate = bullet;
        pistol.fireRatePerSecond = 100;
        pistol.projectileDamage = 5;
        pistol.collisionLayerMask = 0;
        selector.weaponModesConfig.push_back(pistol);
        return selector;
    }

    /// The states' flags in place, without motion: "Walk" fades from "Idle" into "Walking" over half a
    /// second, "Run" cuts to "Running", "Idle" and "Attack" to their states.
    static std::shared_ptr<AnimatorController> Controller() {
        static std::shared_ptr<AnimatorController> controller = [] {
            auto c = AnimatorController::Make();
            auto& base = c->Layer("Base");
            for (const char* state : {"Idle", "Walking", "Running", "Attack", "Falling", "Dead"})
                base.AddState(state, AnimationClip::Make(state, 1).Looping().Done());
            c->Bool("Idle").Bool("Walk").Bool("Run").Bool("Attack").Bool("Falling").Bool("Dead");
            base.AddTransition("Idle", "Walking", 0.5f).When("Walk");
            base.AddTransitionFromAny("Running", 0).When("Run");
            base.AddTransitionFromAny("Idle", 0).When("Idle");
            base.AddTransitionFromAny("Attack", 0).When("Attack");
            return c;
        }();
        return controller;
    }
};
