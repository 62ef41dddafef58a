#include "legacy/enemies/EnemyAiming.h"

#include "engine/base/Device.h"
#include "engine/scene/Application.h"
#include "legacy/Lookups.h"
#include "legacy/enemies/FindClosestPlayer.h"
#include "legacy/player/HealthSystem.h"

void EnemyAiming::OnCreate() {
    rig = GetComponent<Rig>();
    const auto hitPoints = Application::Current().FindObjectsWithTag("HitPoint(Player)");
    for (auto& constraint : multiAimConstraints) {
        constraint->sources.clear();
        for (SceneObject* point : hitPoints) constraint->sources.push_back({point, 0});
    }
    if (findClosestPlayer)
        if (SceneObject* body = findClosestPlayer->Object().Find("Animation"))
            if (auto* bodyAnimator = body->GetComponent<Animator>(); bodyAnimator && bodyAnimator->LayerCount() > 1)
                bodyAnimator->SetLayerWeight(1, 1);
}

void EnemyAiming::OnFrame() {
    if (healthSystem->IsDead()) {
        rig->SetWeight(0);
        SetEnabled(false);
        return;
    }
    SceneObject* player = findClosestPlayer->GetPlayer();
    if (!player) {
        PerformAim(false);
        return;
    }
    SelectTarget(*player);
    PerformAim(IsAiming);
}

void EnemyAiming::SelectTarget(SceneObject& player) {
    closestPlayerHitPoint = Legacy::ChildNamed(player, "HitPoint(Player)");
    if (multiAimConstraints.empty()) return;
    const float dt = Time::DeltaTime();
    const std::size_t count = multiAimConstraints[0]->sources.size();
    for (std::size_t i = 0; i < count; ++i) {
        const bool target = multiAimConstraints[0]->sources[i].object == closestPlayerHitPoint;
        for (auto& constraint : multiAimConstraints) {
            if (i >= constraint->sources.size()) continue;
            float& weight = constraint->sources[i].weight;
            weight = target ? Math::MoveTowards(weight, 1, dt) : 0;
        }
    }
}

void EnemyAiming::PerformAim(bool aim) {
    IsAiming = aim;
    if (animator && animator->LayerCount() > 1) animator->SetLayerWeight(1, aim ? 1.0f : 0.0f);
    rig->SetWeight(Math::MoveTowards(rig->Weight(), aim ? 1.0f : 0.0f, (aim ? 4.0f : 15.0f) * Time::DeltaTime()));
}
