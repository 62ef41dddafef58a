#pragma once

#include <functional>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace UI::Animator {
class PopupAnimator;
}

/// The look of the game's currencies, their prices and the windows that sell them.
namespace Content::Wallet {

enum class Currency { Energy, Money, Diamonds, Tokens };

/// A round badge of the currency's colour with its sign.
Image& Icon(SceneObject& parent, Currency currency, Vector2 anchor, float size, Vector2 position);

/// A chip that shows a balance: the badge, then the number, drawn smaller where it would not fit.
Label& BalanceChip(SceneObject& parent, std::string name, Currency currency, Vector2 anchor, Vector2 size,
                   Vector2 position);

/// A button that shows its price after the currency's badge. The price label is the button's first label,
/// left empty for the component that sells through it to fill in.
Button& PriceButton(SceneObject& parent, std::string name, Currency currency, Vector2 anchor, Vector2 size,
                    Vector2 position, Color color);

/// A window over a dimmed screen that takes every pointer, with its title and a close button at its corner;
/// it pops open each time it is shown. Built hidden.
struct Modal {
    SceneObject& root;
    SceneObject& window;
    UI::Animator::PopupAnimator& popup;
    Button& close;

    /// The back key's entry for this window: open while shown, closed by its animation.
    std::function<bool()> OpenTest() const;
    std::function<void()> Closer() const;
};
Modal ModalWindow(SceneObject& canvas, std::string name, Vector2 size, std::string title);

}  // namespace Content::Wallet
