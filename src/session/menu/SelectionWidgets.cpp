/*
 * Runs two kinds of button group that differ in what a repeated press does. The tab group always
 * keeps a tab open and repaints every button on a switch, whereas the toggle group touches only
 * the old and new entries and may end up with none selected. Both match buttons to their objects
 * by position in parallel lists, so reordering one list means reordering the others.
 */
#include "session/menu/SelectionWidgets.h"

#include "engine/base/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace General {

void TabToggleSystem::OnCreate() {
    if (tabButtons.empty()) {
        Log::Error("TabToggleSystem: No tab buttons assigned!");
        return;
    }
    if (tabContents.empty()) {
        Log::Error("TabToggleSystem: No tab contents assigned!");
        return;
    }
    // A mismatch is tolerated: with four buttons and three panels, pressing the last button is
    // refused by SwitchToTab and the open tab stays.
    if (tabButtons.size() != tabContents.size())
        Log::Warning("TabToggleSystem: Number of buttons and contents don't match!");
    for (std::size_t i = 0; i < tabButtons.size(); ++i)
        if (tabButtons[i]) tabButtons[i]->onClick.Add(this, [this, i] { SwitchToTab(static_cast<std::int32_t>(i)); });
    // Stays false when either list is empty, which keeps OnEnable from switching tabs in a group
    // that was never wired.
    bound_ = true;
    SwitchToTab(0);
}

void TabToggleSystem::OnEnable() {
    // Showing the group again returns it to the first tab, whichever was open before.
    if (bound_) SwitchToTab(0);
}

void TabToggleSystem::OnDestroy() {
    for (auto& button : tabButtons)
        if (button) button->onClick.RemoveAll(this);
}

void TabToggleSystem::SwitchToTab(std::int32_t index) {
    // The index has to exist in both lists. The check comes before any change, so a refused index
    // leaves the display as it was.
    if (index < 0 || index >= static_cast<std::int32_t>(tabButtons.size()) ||
        index >= static_cast<std::int32_t>(tabContents.size())) {
        Log::Warning("TabToggleSystem: Invalid tab index {}", index);
        return;
    }
    currentTabIndex = index;
    for (std::size_t i = 0; i < tabButtons.size(); ++i) {
        const bool open = static_cast<std::int32_t>(i) == index;
        if (Button* button = tabButtons[i].Get()) {
            if (auto* image = button->GetComponent<Image>())
                image->color = open ? Color{1, 1, 1, 1} : Color{0.3f, 0.3f, 0.3f, 1};
            else
                Log::Warning("TabToggleSystem: No Image component found on button {}", i);
            // The open tab's button cannot be pressed again; it becomes pressable when another tab
            // opens.
            button->interactable = !open;
        }
        if (i < tabContents.size() && tabContents[i]) tabContents[i]->SetActive(open);
    }
}

void ToggleSelectionSystem::OnFirstFrame() {
    for (std::size_t i = 0; i < selectionButtons.size(); ++i)
        if (selectionButtons[i])
            selectionButtons[i]->onClick.Add(this, [this, i] { Press(static_cast<std::int32_t>(i)); });
    if (!selectionButtons.empty()) Press(0);
}

// Out-of-range indices are ignored. Since this is a press, forcing the entry already selected
// clears it.
void ToggleSelectionSystem::ForceSelect(std::int32_t index) {
    if (index >= 0 && index < static_cast<std::int32_t>(selectionButtons.size())) Press(index);
}

void ToggleSelectionSystem::ClearSelection() {
    // The entry has to be hidden before the index is reset, as the index is the sole record of
    // what is shown.
    if (_currentIndex >= 0) Show(_currentIndex, false);
    _currentIndex = -1;
}

// From entry 1, pressing 2 hides 1 and shows 2; pressing 2 again hides it and leaves the index at
// -1.
void ToggleSelectionSystem::Press(std::int32_t index) {
    if (index == _currentIndex) {
        ClearSelection();
        return;
    }
    if (_currentIndex >= 0) Show(_currentIndex, false);
    Show(index, true);
    _currentIndex = index;
}

// Each list is checked by itself, so an entry may have an indicator, an extra button, both or
// neither. Callers pass no negative index.
void ToggleSelectionSystem::Show(std::int32_t index, bool shown) {
    const auto at = static_cast<std::size_t>(index);
    if (at < selectionIndicators.size() && selectionIndicators[at]) selectionIndicators[at]->SetActive(shown);
    if (at < buttonToAppearOnSelection.size() && buttonToAppearOnSelection[at])
        buttonToAppearOnSelection[at]->SetActive(shown);
}

}  // namespace General
