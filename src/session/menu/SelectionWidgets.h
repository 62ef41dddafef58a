#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class Button;

namespace General {

/// A row of tab buttons over their panels: exactly one tab is open, its button lit and the others dimmed.
class TabToggleSystem : public Component {
public:
    std::vector<Ref<Button>> tabButtons;
    std::vector<Ref<SceneObject>> tabContents;
    std::int32_t currentTabIndex = 0;

    void SwitchToTab(std::int32_t index);
    std::int32_t GetCurrentTabIndex() const { return currentTabIndex; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool bound_ = false;
};

/// A single-choice group whose selected entry can be pressed again to clear the choice.
class ToggleSelectionSystem : public Component {
public:
    std::vector<Ref<Button>> selectionButtons;
    std::vector<Ref<SceneObject>> selectionIndicators;
    std::vector<Ref<SceneObject>> buttonToAppearOnSelection;

    /// Acts as a press of entry `index`, when there is one.
    void ForceSelect(std::int32_t index);
    void ClearSelection();
    std::int32_t GetCurrentIndex() const { return _currentIndex; }
    bool HasSelection() const { return _currentIndex >= 0; }

protected:
    void OnFirstFrame() override;

private:
    void Press(std::int32_t index);
    void Show(std::int32_t index, bool shown);

    std::int32_t _currentIndex = -1;
};

}  // namespace General
