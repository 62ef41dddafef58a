#pragma once

#include <array>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Component.h"

class Collider;

namespace Character {

class CharacterBasic;

/// On the device that owns a player character: finds the nearest fallen character within reach while
/// the character lives, and starts a revive of it while the revive input is held.
class RevivalSystem : public Component {
public:
    /// The layers on which fallen characters lie.
    LayerMask deadPlayerLayer = 0;
    float revivalRange = 3.0f;

    /// Whether a fallen character is within reach, as last searched.
    bool PlayerCanRevive() const { return _playerCanRevive; }
    /// The fallen character that a revive would raise; empty when there is none.
    CharacterBasic* TargetToRevive() const { return _targetToRevive.Get(); }
    void ClearRevivalTarget();
    /// Whether the target is set, has fallen and lies within reach.
    bool IsRevivalTargetValid() const;
    /// The characters other than this one whose colliders lie within reach, kept by whether they live.
    std::vector<CharacterBasic*> GetNearbyCharacters(bool includeAlive, bool includeDead);

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDrawEditorAids(EditorAids& aids) override;

private:
    /// Where the search is centred: half a unit up from the character's feet.
    Vector3 SearchCentre() const;

    std::array<Collider*, 20> _overlapResults{};
    Ref<CharacterBasic> _selfCharacterBasic;
    bool _playerCanRevive = false;
    Ref<CharacterBasic> _targetToRevive;
};

}  // namespace Character
