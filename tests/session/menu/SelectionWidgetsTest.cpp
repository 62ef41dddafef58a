/*
 * Drives two button-list widgets by raising clicks and calling their methods, then reads which
 * panels, marks and buttons are active. Both pair their lists by index, so the tests fill the
 * lists in step. They build the widget on an inactive object and activate it last, because its
 * starting choice is made from lists that must already be full. Tabs keep one panel open, while a
 * selection may also be empty.
 */
#include "session/menu/SelectionWidgets.h"

#include <gtest/gtest.h>

#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "support/TestApp.h"

using General::TabToggleSystem;
using General::ToggleSelectionSystem;

namespace {

Button& ImageButton(SceneObject& parent, std::string name) {
    SceneObject& o = parent.AddChild(std::move(name));
    o.AddComponent<Image>();
    return o.AddComponent<Button>();
}

TEST(TabToggleSystem, OneTabIsOpenItsButtonLitAndTheMenuReopensOnTheFirst) {
    TestApp t;
    t.Frame();
    SceneObject& root = t->ActiveScene().AddObject("Tabs");
    root.SetActive(false);  // made whole before its creation step, as a scene builds it
    auto& tabs = root.AddComponent<TabToggleSystem>();
    for (int i = 0; i < 3; ++i) {
        tabs.tabButtons.emplace_back(&ImageButton(root, "Tab " + std::to_string(i)));
        tabs.tabContents.emplace_back(&root.AddChild("Panel " + std::to_string(i)));
    }
    root.SetActive(true);
    t.Frame();
    // Gives one flag per panel in list order, so a comparison proves both that the right panel is
    // open and that the others are closed.
    auto open = [&] {
        std::vector<bool> shown;
        for (auto& panel : tabs.tabContents) shown.push_back(panel->ActiveSelf());
        return shown;
    };
    EXPECT_EQ(open(), (std::vector<bool>{true, false, false}));
    tabs.tabButtons[2]->onClick.Raise();
    EXPECT_EQ(open(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(tabs.GetCurrentTabIndex(), 2);
    // The open tab's own button cannot be pressed again, and its full colour, red at 1 against 0.3
    // for the others, marks it.
    EXPECT_FALSE(tabs.tabButtons[2]->Interactable());
    EXPECT_TRUE(tabs.tabButtons[0]->Interactable());
    EXPECT_FLOAT_EQ(tabs.tabButtons[0]->GetComponent<Image>()->color.r, 0.3f);
    EXPECT_FLOAT_EQ(tabs.tabButtons[2]->GetComponent<Image>()->color.r, 1);

    // With three tabs the last valid index is 2, so 3 is the first one refused; the open tab stays
    // as it was.
    t.log().ExpectWarning("TabToggleSystem: Invalid tab index 3");
    tabs.SwitchToTab(3);
    EXPECT_EQ(tabs.GetCurrentTabIndex(), 2);

    // Tab 2 was open before, so getting the first panel back shows that reactivation resets the
    // choice and does not restore it.
    root.SetActive(false);
    root.SetActive(true);
    EXPECT_EQ(open(), (std::vector<bool>{true, false, false}));
}

TEST(TabToggleSystem, WithoutButtonsOrPanelsItSaysSo) {
    TestApp t;
    t.Frame();
    // Added to an active object, this widget meets empty lists straight away. The second one is
    // built inactive so that it already has its button when it starts; otherwise it would report
    // missing buttons again and not the missing panels.
    t.log().ExpectError("TabToggleSystem: No tab buttons assigned!");
    t->ActiveScene().AddObject("Empty").AddComponent<TabToggleSystem>();
    t.log().ExpectError("TabToggleSystem: No tab contents assigned!");
    SceneObject& o = t->ActiveScene().AddObject("No panels");
    o.SetActive(false);
    o.AddComponent<TabToggleSystem>().tabButtons.emplace_back(&ImageButton(o, "Tab"));
    o.SetActive(true);
    t.Frame();
}

TEST(ToggleSelectionSystem, TheFirstEntryStartsChosenAndASecondPressClearsTheChoice) {
    TestApp t;
    t.Frame();
    SceneObject& root = t->ActiveScene().AddObject("Choices");
    root.SetActive(false);
    auto& choices = root.AddComponent<ToggleSelectionSystem>();
    for (int i = 0; i < 3; ++i) {
        choices.selectionButtons.emplace_back(&ImageButton(root, "Entry " + std::to_string(i)));
        SceneObject& mark = root.AddChild("Mark");
        mark.SetActive(false);
        choices.selectionIndicators.emplace_back(&mark);
    }
    SceneObject& extra = root.AddChild("Extra");
    extra.SetActive(false);
    // Entry 0 has a null here, entry 1 has the extra object and entry 2 has no element at all, so
    // the choices below cover all three cases.
    choices.buttonToAppearOnSelection = {nullptr, &extra};  // shorter, with a gap
    root.SetActive(true);
    t.Frame();
    EXPECT_EQ(choices.GetCurrentIndex(), 0);
    EXPECT_TRUE(choices.selectionIndicators[0]->ActiveSelf());

    choices.selectionButtons[1]->onClick.Raise();
    EXPECT_EQ(choices.GetCurrentIndex(), 1);
    EXPECT_FALSE(choices.selectionIndicators[0]->ActiveSelf());
    EXPECT_TRUE(choices.selectionIndicators[1]->ActiveSelf());
    EXPECT_TRUE(extra.ActiveSelf());

    // Entry 1 is already chosen, so forcing it acts like a second press and clears the choice,
    // hiding the extra object with it.
    choices.ForceSelect(1);
    EXPECT_FALSE(choices.HasSelection());
    EXPECT_FALSE(extra.ActiveSelf());
    // Index 7 lies outside the three entries and leaves the selection empty.
    choices.ForceSelect(7);
    EXPECT_FALSE(choices.HasSelection());
    choices.ForceSelect(2);
    choices.ClearSelection();
    EXPECT_FALSE(choices.selectionIndicators[2]->ActiveSelf());
    EXPECT_EQ(choices.GetCurrentIndex(), -1);
}

}  // namespace
