#pragma once

#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"

class HealthSystem;

/// Materializes a body after its creation and dissolves it after its death, through "_DissolveAmount".
class DissolveEffect : public Component {
public:
    Ref<HealthSystem> healthSystem;
    /// The body's renderer, skinned or not.
    Ref<MeshRenderer> characterMeshRenderer;
    Ref<MeshRenderer> weaponRenderer;
    std::vector<std::shared_ptr<Material>> characterMaterials;
    std::vector<std::shared_ptr<Material>> weaponMaterials;
    float dissolveTime = 0;
    /// One value shared by every material: it steps once per material, so they take staggered values.
    float setDissolveValue = 0;

    /// One step toward gone.
    void Dissolve();
    /// One step toward whole.
    void ReverseDissolve();

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Step(std::vector<std::shared_ptr<Material>>& materials, float direction);
};
