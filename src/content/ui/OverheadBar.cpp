#include "content/ui/OverheadBar.h"

#include "content/ui/Palette.h"
#include "content/ui/Styles.h"
#include "engine/ui/Canvas.h"
#include "session/hud/OverheadHealthBar.h"

namespace Content {

const Template& OverheadBar() {
    static const Template bar("Overhead Health Bar", [](SceneObject& root) {
        using namespace Styles;
        // A name as tall as a hand over a bar as wide as the character's shoulders span, readable from the
        // game's camera without hiding the character; a long name draws smaller on its one line. The canvas
        // is centred on the point over the character, and the steep camera sees that point just over the head:
        // the lower half of the canvas is left empty, so the name and the bar stand above the head on screen.
        auto& canvas = root.AddComponent<Canvas>();
        canvas.renderMode = Canvas::Mode::World;
        canvas.worldSize = {320, 180};
        canvas.worldUnitsPerUnit = 0.01f;

        Label& name = Text(root, "Player", 40, Palette::Text, TextAnchor::MiddleCenter);
        name.Object().SetName("Player Name");
        name.Object().GetComponent<RectTransform>()->Place({0.5f, 1}, {320, 56});
        name.wrap = false;
        name.shrinkToFit = true;

        Image& frame = Panel(root, "Health Bar", {0.5f, 0.5f}, {170, 20}, {0, 18}, Palette::Night, 6);
        Image& fill = Panel(frame.Object(), "Health Bar Fill", {0.5f, 0.5f}, {164, 14}, {0, 0}, Palette::Teal, 4);
        fill.type = Image::Type::Filled;
        fill.fillMethod = Image::FillMethod::Horizontal;

        auto& overhead = root.AddComponent<UI::OverheadHealthBar>();
        overhead.healthBarCanvas = &canvas;
        overhead.healthBarForegroundImage = &fill;
        overhead.playerNameText = &name;
    });
    return bar;
}

}  // namespace Content
