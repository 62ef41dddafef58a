#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

class Camera;
class Canvas;
class Image;
class Label;

namespace Character {
class CharacterBasic;
class HealthSystem;
}  // namespace Character

namespace UI {

/// The name and health of another player's character, held above it and turned to the screen. It
/// removes itself once its character is gone.
class OverheadHealthBar : public Component {
public:
    Ref<Canvas> healthBarCanvas;
    Ref<Image> healthBarForegroundImage;
    Vector3 offset{0, 2, 0};
    Ref<Label> playerNameText;

    /// Binds a freshly made bar to a player character that this device does not own.
    void Initialize(Character::CharacterBasic* characterBasic);

protected:
    void OnFirstFrame() override;
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    void ShowName(const std::string& name);
    void ShowHealth();

    Ref<Character::CharacterBasic> _characterBasic;
    Ref<Character::HealthSystem> _healthSystem;
    Ref<Camera> _mainCamera;
    bool _bound = false;  ///< Initialize has been given a character
};

}  // namespace UI
