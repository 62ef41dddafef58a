#include "content/ui/InGameInterface.h"

#include <string>

#include "content/ui/Adverts.h"
#include "content/ui/ButtonLooks.h"
#include "content/ui/Icons.h"
#include "content/ui/Palette.h"
#include "content/ui/Popups.h"
#include "content/ui/Styles.h"
#include "content/ui/TapHint.h"
#include "content/ui/Wallet.h"
#include "core/audio/AudioManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "session/hud/HUDManager.h"
#include "session/hud/HUDWidgets.h"
#include "session/ui/QuitToMenuButton.h"

namespace Content {

namespace {

using namespace Styles;
using namespace UI::PlayerHUD;

constexpr float Margin = 40;
constexpr Vector2 BottomLeft{0, 0}, BottomRight{1, 0}, TopLeft{0, 1}, TopRight{1, 1}, Middle{0.5f, 0.5f};
constexpr Color Track = Color::Rgb(0x121826, 0.78f);
constexpr Color StickBase = Color::Rgb(0x1c2538, 0.5f);
constexpr Color FullCharge{1, 0.92156863f, 0.015686275f, 1};

// The thumb controls sit in the bottom corners, centres given from the corner; every one is at least
// 140 canvas units across (about 1 cm on a phone) and none touches another.
constexpr float StickSize = 300;
constexpr Vector2 LeftStickAt{230, 230}, RightStickAt{-250, 250};
constexpr float DashSize = 160, AbilitySize = 140;
constexpr Vector2 DashAt{-540, 140}, PipsAt{-540, 252}, SpecialAt{-520, 375}, AkimboAt{-330, 520}, ReviveAt{-780, 170};

/// A rectangle whose `centre` is given from the point `anchor` of its parent.
RectTransform& Centred(SceneObject& parent, std::string name, Vector2 anchor, Vector2 size, Vector2 centre) {
    RectTransform& rect = Box(parent, std::move(name), anchor, size, centre);
    rect.pivot = Middle;
    return rect;
}

/// Drawn only: pointers pass through it to the control beneath.
Image& Decoration(Image& image) {
    image.raycastTarget = false;
    return image;
}

/// A small keycap that names the keyboard key of a control, straddling its lower edge.
void KeyCap(SceneObject& control, const std::string& key) {
    const float width = 30 + 15 * static_cast<float>(key.size());
    Image& cap = Decoration(Panel(control, "Key", {0.5f, 0}, {width, 38}, {0, -16}, Palette::Night, 12));
    Text(cap.Object(), key, 24, Palette::Text);
}

/// A round thumb button that holds the on-screen control `control` while pressed: a ring that turns gray
/// while the action cannot be used, a face in `color` that fills as the ability's meter does, its name and
/// its key. The whole square takes the touch, so a thumb slightly off the circle still hits it.
struct RoundButton {
    SceneObject& object;
    Image& ring;
    Button& face;
};
RoundButton ThumbButton(SceneObject& parent, const char* name, const char* control, Icons::Glyph glyph,
                        const char* word, const std::string& key, Color color, float size, Vector2 anchor, Vector2 at) {
    SceneObject& object = Centred(parent, name, anchor, {size, size}, at).Object();
    object.AddComponent<Image>().color = Color{0, 0, 0, 0};
    object.AddComponent<OnScreenButton>().control = control;
    Image& ring = Decoration(Panel(object, "Ring", Middle, {size, size}, {}, Color::White(), size * 0.5f));
    ring.outline = 6;
    const float inner = size - 24;
    Image& faceImage = Decoration(Panel(object, "Face", Middle, {inner, inner}, {}, color, inner * 0.5f));
    faceImage.type = Image::Type::Filled;
    faceImage.fillMethod = Image::FillMethod::Radial360;
    faceImage.fillOrigin = 2;
    auto& face = faceImage.Object().AddComponent<Button>();
    face.targetGraphic = &faceImage;
    Image& icon = Icons::Icon(object, glyph, Middle, size * 0.36f, {0, size * 0.1f}, Palette::Text);
    RectTransform& caption = Box(object, "Caption", Middle, {inner, size * 0.16f}, {0, -size * 0.17f});
    Label& text = Text(caption.Object(), word, size * 0.14f, Palette::Text);
    text.wrap = false;
    // The sign and the name fade with the face while the action cannot be used.
    face.Object().AddComponent<StateColors>().entries = {{&icon, Palette::Text, Palette::Muted.WithAlpha(0.7f)},
                                                         {&text, Palette::Text, Palette::Muted.WithAlpha(0.7f)}};
    KeyCap(object, key);
    object.AddComponent<HeldLook>().face = &faceImage.Object();
    return {object, ring, face};
}

/// A thumb stick in a bottom corner, sent to the on-screen control `control`, with the keys that do the same.
void Stick(SceneObject& parent, const char* name, const char* control, Vector2 anchor, Vector2 at,
           const std::string& keys) {
    SceneObject& holder = Centred(parent, name, anchor, {StickSize, StickSize}, at).Object();
    Image& base = holder.AddComponent<Image>();
    base.color = StickBase;
    base.cornerRadius = StickSize * 0.5f;
    Decoration(Panel(base.Object(), "Rim", Middle, {StickSize, StickSize}, {}, Palette::PanelEdge, StickSize * 0.5f))
        .outline = 4;
    Image& knob = Decoration(Panel(base.Object(), "Knob", Middle, {130, 130}, {}, Color::Rgb(0xf4f6fb, 0.85f), 65));
    auto& stick = base.Object().AddComponent<OnScreenStick>();
    stick.control = control;
    stick.movementRange = 100;
    stick.knob = knob.Rect();
    KeyCap(base.Object(), keys);
}

void HealthBarAt(SceneObject& root) {
    // Short enough that a toast between it and the quit button never covers it, from 4:3 on.
    constexpr Vector2 size{420, 44};
    Image& frame = Decoration(Panel(root, "Health Bar", TopLeft, size, {Margin, -Margin}, Track, 22));
    Image& fill =
        Decoration(Panel(frame.Object(), "Health Fill", Middle, size - Vector2{14, 14}, {}, Palette::Teal, 15));
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    frame.Object().AddComponent<HealthBar>().healthBarImage = &fill;
}

void DashPips(SceneObject& root) {
    RectTransform& row = Centred(root, "Dash Pips", BottomRight, {150, 18}, PipsAt);
    auto& indicator = row.Object().AddComponent<RemainingDashIndicator>();
    Ref<Image>* pips[] = {&indicator.dashIndicator1, &indicator.dashIndicator2, &indicator.dashIndicator3};
    for (int i = 0; i < 3; ++i) {
        Image& track = Decoration(
            Panel(row.Object(), "Pip " + std::to_string(i + 1), Middle, {44, 16}, {(i - 1) * 52.0f, 0}, Track, 8));
        // Yellow as the indicator shows a full charge: a character starts with all three.
        Image& fill = Decoration(Panel(track.Object(), "Charge", Middle, {44, 16}, {}, FullCharge, 8));
        fill.type = Image::Type::Filled;
        fill.fillMethod = Image::FillMethod::Horizontal;
        *pips[i] = &fill;
    }
}

void AbilityButtons(SceneObject& root) {
    auto akimbo = ThumbButton(root, "Akimbo", "Akimbo", Icons::Glyph::Akimbo, "AKIMBO", "Q", Palette::Violet,
                              AbilitySize, BottomRight, AkimboAt);
    auto& a = akimbo.object.AddComponent<AkimboButton>();
    a.akimboButtonBackground = &akimbo.ring;
    a.akimboButtonIcon = &akimbo.face;

    auto special = ThumbButton(root, "Special", "Special", Icons::Glyph::Special, "SPECIAL", "SHIFT", Palette::Accent,
                               AbilitySize, BottomRight, SpecialAt);
    auto& s = special.object.AddComponent<SpecialAttackButton>();
    s.specialAttackButtonBackground = &special.ring;
    s.specialAttackButtonIcon = &special.face;

    auto dash = ThumbButton(root, "Dash", "Dash", Icons::Glyph::Dash, "DASH", "SPACE", Palette::Teal, DashSize,
                            BottomRight, DashAt);
    auto& d = dash.object.AddComponent<DashButton>();
    d.dashButtonBackground = &dash.ring;
    d.dashButtonIcon = &dash.face;

    // Shown only while a fallen team-mate is in reach; its holder polls for that.
    RectTransform& holder = Centred(root, "Revive Holder", BottomRight, {AbilitySize, AbilitySize}, ReviveAt);
    auto revive = ThumbButton(holder.Object(), "Revive", "Revive", Icons::Glyph::Revive, "REVIVE", "E", Palette::Mint,
                              AbilitySize, Middle, {});
    revive.object.SetActive(false);
    holder.Object().AddComponent<ReviveButton>().buttonBackground = &revive.object;
}

void QuitButton(SceneObject& root) {
    Button& quit =
        MenuButton(root, "Quit", "QUIT", TopRight, {170, 72}, {-Margin, -Margin}, Palette::PanelEdge, nullptr);
    quit.GetComponentInChildren<Label>()->Rect()->anchoredPosition.x = 18;
    Icons::Icon(quit.Object(), Icons::Glyph::Power, {0, 0.5f}, 30, {20, 0}, Palette::Muted);
    quit.Object().AddComponent<UI::QuitToMenuButton>().quitButton = &quit;
}

/// The revive's price: the offer writes the cost into the first label, after the diamond's badge.
Button& DiamondButton(SceneObject& parent) {
    Image& face = Panel(parent, "Revive With Diamonds", Middle, {360, 120}, {-190, 0}, Palette::Accent, 60);
    SceneObject& object = face.Object();
    RectTransform& cost = Box(object, "Cost", {0.5f, 0}, {90, 44}, {56, 12});
    Text(cost.Object(), "", 40, Palette::Text, TextAnchor::MiddleLeft);
    Wallet::Icon(object, Wallet::Currency::Diamonds, {0.5f, 0}, 42, {-16, 13});  // after the cost: its sign is a label
    RectTransform& word = Box(object, "Word", {0.5f, 1}, {400, 50}, {0, -12});
    Text(word.Object(), "REVIVE", 46, Palette::Text);
    auto& button = object.AddComponent<Button>();
    button.targetGraphic = &face;
    button.onClick.Add(&button, [] {
        if (auto audio = Managers::AudioManager::Instance()) audio->PlayClickSound();
    });
    return button;
}

void SecondChancePanel(SceneObject& root) {
    SceneObject& holder = root.AddChild("Second Chance");
    holder.AddComponent<RectTransform>().Stretch();
    auto& offer = holder.AddComponent<SecondChanceOffer>();

    SceneObject& panel = holder.AddChild("Second Chance Panel");
    panel.AddComponent<RectTransform>().Stretch();
    // Dims the level without taking pointers, so the quit button stays usable.
    Decoration(Blocker(panel));
    Image& window = Panel(panel, "Offer Window", Middle, {820, 640});
    RectTransform& title = Box(window.Object(), "Title", {0.5f, 1}, {760, 80}, {0, -40});
    Text(title.Object(), "SECOND CHANCE", 64, Palette::Accent);
    RectTransform& hint = Box(window.Object(), "Hint", {0.5f, 1}, {760, 50}, {0, -126});
    Text(hint.Object(), "Everyone is down. Get back up at full health!", 32, Palette::Muted);

    RectTransform& clock = Box(window.Object(), "Countdown", Middle, {210, 210}, {0, 20});
    Decoration(Panel(clock.Object(), "Track", Middle, {210, 210}, {}, Palette::PanelEdge, 105));
    Image& ring = Decoration(Panel(clock.Object(), "Ring", Middle, {210, 210}, {}, Palette::Accent, 105));
    ring.type = Image::Type::Filled;
    ring.fillMethod = Image::FillMethod::Radial360;
    ring.fillOrigin = 2;
    Decoration(Panel(clock.Object(), "Inner", Middle, {170, 170}, {}, Palette::Night, 85));
    RectTransform& number = Box(clock.Object(), "Seconds", Middle, {170, 120});
    Label& seconds = Text(number.Object(), "10", 96, Palette::Text);

    // Two choices side by side: diamonds, or an advert that revives by itself and closes the panel.
    RectTransform& choices = Box(window.Object(), "Choices", {0.5f, 0}, {760, 130}, {0, 60});
    offer.reviveWithDiamondButton = &DiamondButton(choices.Object());
    Adverts::WatchAdButtonFor(choices.Object(), Adverts::SecondChance, &panel, Middle, {340, 120}, {190, 0});
    offer.secondChanceUI = &panel;
    offer.timerText = &seconds;
    offer.countdownImage = &ring;
    offer.offerDuration = 10;
    panel.SetActive(false);
}

}  // namespace

const Template& InGameInterface() {
    static const Template ui("In-Game Interface", [](SceneObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        Stick(root, "Left Stick", "LeftStick", BottomLeft, LeftStickAt, "WASD");
        TapHint(root, "DRAG TO MOVE", BottomLeft, LeftStickAt, StickSize);
        Stick(root, "Right Stick", "RightStick", BottomRight, RightStickAt, "MOUSE");
        AbilityButtons(root);
        DashPips(root);
        HealthBarAt(root);
        QuitButton(root);
        SecondChancePanel(root);
    });
    return ui;
}

void LevelInterface(Scene& scene) {
    SceneObject& safe = Styles::ScreenCanvas(scene);

    auto& hud = scene.AddObject("HUDManager").AddComponent<HUDManager>();
    hud.inGameUITemplate = InGameInterface();
    hud.safeArea = &safe;
    // Toasts come at the top, between the health bar and the quit button, above every thumb control.
    PopupServices(scene, {{0.5f, 1}, {0, -110}, 720});
}

}  // namespace Content
