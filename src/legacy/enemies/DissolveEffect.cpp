#include "legacy/enemies/DissolveEffect.h"

#include "engine/base/Device.h"
#include "engine/base/Random.h"
#include "legacy/player/HealthSystem.h"

namespace {
constexpr const char* Amount = "_DissolveAmount";

std::vector<std::shared_ptr<Material>> MaterialsOf(MeshRenderer& renderer, float start) {
    renderer.Material();  // the renderer's own copy from now on
    std::vector<std::shared_ptr<Material>> materials{renderer.sharedMaterial};
    for (auto& material : materials) material->SetFloat(Amount, start);
    return materials;
}
}  // namespace

void DissolveEffect::OnFirstFrame() {
    dissolveTime = Random::Range(1.0f, 3.0f);
    setDissolveValue = 0.6f;
    if (characterMeshRenderer) characterMaterials = MaterialsOf(*characterMeshRenderer, setDissolveValue);
    if (weaponRenderer) weaponMaterials = MaterialsOf(*weaponRenderer, setDissolveValue);
}

void DissolveEffect::OnFrame() {
    if (healthSystem->IsDead())
        Dissolve();
    else
        ReverseDissolve();
}

void DissolveEffect::Step(std::vector<std::shared_ptr<Material>>& materials, float direction) {
    if (materials.empty()) return;
    const float first = materials[0]->GetFloat(Amount);
    if (direction > 0 ? first >= 1 : first <= 0) return;
    for (auto& material : materials) {
        setDissolveValue += direction * (1 / dissolveTime) * Time::DeltaTime();
        material->SetFloat(Amount, setDissolveValue);
    }
}

void DissolveEffect::Dissolve() {
    if (characterMeshRenderer) Step(characterMaterials, 1);
    if (weaponRenderer) Step(weaponMaterials, 1);
}

void DissolveEffect::ReverseDissolve() {
    if (characterMeshRenderer) Step(characterMaterials, -1);
    if (weaponRenderer) Step(weaponMaterials, -1);
}
