#include "content/scenes/menu/MenuTabs.h"
#include "content/ui/Palette.h"
#include "content/ui/Styles.h"

namespace Content::Menu {

void UpgradesTab(SceneObject& panel) {
    using namespace Styles;
    Text(Box(panel, "Title", {0.5f, 1}, {620, 80}, {0, -25}).Object(), "UPGRADES", 50, Palette::Text);
}

}  // namespace Content::Menu
