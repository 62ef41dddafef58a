/*
 * Lets the player pick an unlocked level and shows the pick. The selector reads the saved level at
 * creation, wires its buttons on the first frame and sends each accepted choice through
 * SelectLevel, whose event updates the popup's text. Saved levels count from 1 while indices count
 * from 0, so the two must not be mixed. The debug key handler at the end is independent of both
 * and calls the network controller directly.
 */
#include "session/levels/LevelSelector.h"

#include <algorithm>
#include <string>

#include "core/input/InputManager.h"
#include "engine/net/NetworkController.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Controls.h"
#include "progression/save/CloudSaveManager.h"

namespace General {

void LevelSelector::OnCreate() {
    if (auto save = CloudSaveManager::Instance()) _currentLevel = save->GetCurrentGameData().currentLevel;
    // A record may hold a level beyond the buttons (or below the first): the selection stays on a button.
    const auto last = std::max<std::int32_t>(static_cast<std::int32_t>(levelButtons.size()) - 1, 0);
    // With five buttons, a saved level of 3 gives index 2, 9 is held to 4 and 0 is raised to 0.
    // With no buttons the upper bound is still 0, which keeps the clamp range valid.
    _selectedLevel = std::clamp(_currentLevel - 1, 0, last);
}

void LevelSelector::OnFirstFrame() {
    for (std::size_t i = 0; i < levelButtons.size(); ++i) {
        if (!levelButtons[i]) continue;
        const auto index = static_cast<std::int32_t>(i);
        // A saved level of 3 opens indices 0, 1 and 2, the same test that SelectLevel repeats.
        levelButtons[i]->interactable = index < _currentLevel;
        levelButtons[i]->onClick.Add(this, [this, index] { SelectLevel(index); });
    }
    // Goes through the same path as a press, so the focus marks and listeners learn of the
    // preselection.
    SelectLevel(_selectedLevel);
}

void LevelSelector::SelectLevel(std::int32_t index) {
    // A locked index changes nothing and raises no event.
    if (index >= _currentLevel) return;
    _selectedLevel = index;
    for (std::size_t i = 0; i < levelButtonFocus.size(); ++i)
        if (levelButtonFocus[i]) levelButtonFocus[i]->Object().SetActive(static_cast<std::int32_t>(i) == index);
    OnLevelSelected.Raise(index);
}

// Clears the marks only: _selectedLevel is kept, so GetSelectedLevel still returns the last
// choice, and listeners are not told.
void LevelSelector::DeselectAllLevels() {
    for (auto& focus : levelButtonFocus)
        if (focus) focus->Object().SetActive(false);
}

// Gives the text "Level 1" until the selector reports a choice.
void LevelSelectedPopup::OnCreate() { Show(0); }

void LevelSelectedPopup::OnFirstFrame() {
    if (levelSelector) levelSelector->OnLevelSelected.Add(this, &LevelSelectedPopup::Show);
}

void LevelSelectedPopup::OnDestroy() {
    if (levelSelector) levelSelector->OnLevelSelected.Remove(this, &LevelSelectedPopup::Show);
}

void LevelSelectedPopup::Show(std::int32_t index) {
    Object().SetActive(true);
    if (levelText) levelText->text = "Level " + std::to_string(index + 1);
}

void StartHostButton::OnFirstFrame() {
    auto input = Services::InputManager::Instance();
    if (!input) return;
    input->OnHPressed.Add(this, &StartHostButton::StartHost);
    input->OnCPressed.Add(this, &StartHostButton::StartClient);
}

void StartHostButton::OnDestroy() {
    // Looked up again rather than stored, since the manager may be absent at teardown.
    auto input = Services::InputManager::Instance();
    if (!input) return;
    input->OnHPressed.Remove(this, &StartHostButton::StartHost);
    input->OnCPressed.Remove(this, &StartHostButton::StartClient);
}

void StartHostButton::StartHost() {
    if (auto manager = NetworkController::Instance()) manager->StartHost();
}

void StartHostButton::StartClient() {
    if (auto manager = NetworkController::Instance()) manager->StartClient();
}

}  // namespace General
