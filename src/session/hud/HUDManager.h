#pragma once

#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace Character {
class CharacterBasic;
}

namespace UI::PlayerHUD {

/// The level's in-game interface: it holds the local player's character and, once that is set, builds
/// the interface for it under the safe area.
class HUDManager : public Component {
public:
    static Ref<HUDManager> Instance();

    Template inGameUITemplate;
    Ref<SceneObject> safeArea;

    Character::CharacterBasic* MainCharacterBasic() const { return _mainCharacterBasic.Get(); }
    /// Stores the character, then builds a copy of the interface for it.
    void SetMainCharacterBasic(Character::CharacterBasic* character);

    /// Raised after every write of the character, once the interface is built.
    Event<> OnInitialized;

protected:
    void OnCreate() override;

private:
    Ref<Character::CharacterBasic> _mainCharacterBasic;
};

}  // namespace UI::PlayerHUD
