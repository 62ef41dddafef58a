#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

class PlayerMovement;
class SceneObject;

/// The players an enemy knows of (those active at its creation) and the nearest living one.
class FindClosestPlayer : public Component {
public:
    std::vector<Ref<PlayerMovement>> playerMovements;

    /// The nearest living player, or nullptr; on equal distances the earlier one in the list.
    SceneObject* GetPlayer() const;
    /// A living player exists and this enemy is on screen.
    bool IsInCameraView() const;

protected:
    void OnCreate() override;
};
