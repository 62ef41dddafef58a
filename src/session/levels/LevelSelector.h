#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

class Button;
class Image;
class Label;

namespace General {

/// One button per level, open up to the highest level reached in the save record, which is preselected.
class LevelSelector : public Component {
public:
    /// Button i selects level i + 1.
    std::vector<Ref<Button>> levelButtons;
    /// The focus mark of each button.
    std::vector<Ref<Image>> levelButtonFocus;
    /// Raised with the 0-based index of each newly selected level.
    Event<std::int32_t> OnLevelSelected;

    /// The selected level, counted from 1.
    std::int32_t GetSelectedLevel() const { return _selectedLevel + 1; }
    void DeselectAllLevels();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void SelectLevel(std::int32_t index);

    std::int32_t _currentLevel = 1;
    std::int32_t _selectedLevel = 0;
};

/// Names the chosen level.
class LevelSelectedPopup : public Component {
public:
    Ref<LevelSelector> levelSelector;
    Ref<Label> levelText;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void Show(std::int32_t index);
};

/// Debug keys: H starts a bare host, C a bare client, with the transport's current address and port.
class StartHostButton : public Component {
protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void StartHost();
    void StartClient();
};

}  // namespace General
