/*
 * Puts together the currency widgets and the pop-up windows from the shared style pieces. One
 * lookup gives each currency its colours and sign, and the balance chip and the price button both
 * draw it through the same icon builder, so they match. The builders return the part a caller goes
 * on to use: the number's label, the button, or the handles of a window.
 */
#include "content/ui/Wallet.h"

#include "content/ui/Palette.h"
#include "content/ui/Styles.h"
#include "core/ui/UIAnimator.h"

namespace Content::Wallet {

using namespace Styles;

namespace {

struct Look {
    Color badge;
    const char* sign;
    Color signColor;
};

Look LookOf(Currency currency) {
    switch (currency) {
        case Currency::Energy: return {Color::Rgb(0xffd23f), "\u26a1", Color::Rgb(0x5a3a00)};
        case Currency::Money: return {Color::Rgb(0xf5b82e), "$", Color::Rgb(0x6b4300)};
        case Currency::Diamonds: return {Color::Rgb(0x45d6ff), "\u25c6", Color::Rgb(0x0b4a66)};
        case Currency::Tokens: return {Color::Rgb(0xa47bff), "\u2b22", Color::Rgb(0x2e1570)};
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new currency is left out.
    return {Palette::Muted, "?", Palette::Text};
}

}  // namespace

Image& Icon(SceneObject& parent, Currency currency, Vector2 anchor, float size, Vector2 position) {
    const Look look = LookOf(currency);
    // A corner radius of half the size makes the square panel a circle.
    Image& badge = Panel(parent, "Icon", anchor, {size, size}, position, look.badge, size * 0.5f);
    badge.raycastTarget = false;
    Text(badge.Object(), look.sign, size * 0.62f, look.signColor);
    return badge;
}

Label& BalanceChip(SceneObject& parent, std::string name, Currency currency, Vector2 anchor, Vector2 size,
                   Vector2 position) {
    Image& chip = Panel(parent, std::move(name), anchor, size, position, Palette::Panel, size.y * 0.5f);
    // Leaves 8 above and below the badge. A chip of 220 by 64 gets a badge of 48, and its number
    // starts at 68 in a box 134 wide, which leaves 18 free at the right.
    const float badge = size.y - 16;
    Icon(chip.Object(), currency, {0, 0.5f}, badge, {8, 0});
    const float left = badge + 20, right = 18;
    RectTransform& box = Box(chip.Object(), "Value", {0, 0.5f}, {size.x - left - right, size.y - 12}, {left, 0});
    Label& value = Text(box.Object(), "0", size.y * 0.46f, Palette::Text, TextAnchor::MiddleLeft);
    value.wrap = false;
    value.shrinkToFit = true;
    return value;
}

Button& PriceButton(SceneObject& parent, std::string name, Currency currency, Vector2 anchor, Vector2 size,
                    Vector2 position, Color color) {
    Button& button = MenuButton(parent, std::move(name), "", anchor, size, position, color, nullptr);
    const float badge = size.y * 0.62f, inset = size.y * 0.22f;
    const float left = inset + badge + 8;
    // The label MenuButton made comes first; it moves over to make room for the badge before it.
    auto* price = button.Object().GetComponentInChildren<Label>(true);
    RectTransform& rect = *price->Rect();
    // The negative width is taken off the parent's. At a height of 100 the badge is 62, `inset` 22
    // and `left` 92: the label loses 114 and moves 35 to the right, which leaves exactly 92 before
    // it and 22 after it.
    rect.sizeDelta = {-(left + inset), 0};
    rect.anchoredPosition = {(left - inset) * 0.5f, 0};
    price->wrap = false;
    price->shrinkToFit = true;
    // The icon's sign is a label too, so it is added after the price label has been looked up, and
    // it stays behind that one for later searches.
    Icon(button.Object(), currency, {0, 0.5f}, badge, {inset, 0});
    return button;
}

Modal ModalWindow(SceneObject& canvas, std::string name, Vector2 size, std::string title) {
    SceneObject& root = canvas.AddChild(std::move(name));
    root.AddComponent<RectTransform>().Stretch();
    Blocker(root);
    Image& window = Panel(root, "Window", {0.5f, 0.5f}, size);
    // The title keeps clear of the close button in the corner.
    Label& heading = Text(Box(window.Object(), "Title", {0.5f, 1}, {size.x - 250, 90}, {0, -30}).Object(),
                          std::move(title), 54, Palette::Text);
    heading.wrap = false;
    heading.shrinkToFit = true;
    auto& popup = root.AddComponent<UI::Animator::PopupAnimator>();
    // Only the window is listed to pop up, not the root that also carries the dimmer.
    popup.itemsToPopUp = std::vector<Ref<RectTransform>>{window.GetComponent<RectTransform>()};
    popup.duration = 0.3f;
    Button& close = MenuButton(window.Object(), "Close Window", "\u2715", {1, 1}, {84, 84}, {-22, -22},
                               Palette::PanelEdge, nullptr);
    Ref<UI::Animator::PopupAnimator> popupRef = &popup;
    // The handler holds a Ref and tests it at the press, since it may run long after this
    // function's references are gone.
    close.onClick.Add(&close, [popupRef] {
        if (popupRef) popupRef->Close();
    });
    // Hidden last, once the whole window stands.
    root.SetActive(false);
    return {root, window.Object(), popup, close};
}

// Captures a Ref to the root rather than `this`, so the test can outlive the Modal it came from; a
// root that is gone counts as closed.
std::function<bool()> Modal::OpenTest() const {
    return [object = Ref<SceneObject>(&root)] { return object && object->ActiveSelf(); };
}

// Does nothing once the popup is gone, for the same reason.
std::function<void()> Modal::Closer() const {
    return [popup = Ref<UI::Animator::PopupAnimator>(&popup)] {
        if (popup) popup->Close();
    };
}

}  // namespace Content::Wallet
