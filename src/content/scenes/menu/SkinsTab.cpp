/*
 * Builds the skins tab: a grid of skin tiles, a turning model shown as a live picture, the buttons
 * for the selected skin and a draw panel that starts hidden. The model stands in the scene itself;
 * a camera of its own films it into a texture, and the preview image shows that texture. Stand and
 * camera are built switched off, and PreviewSwitch on the preview image turns them on and off with
 * it. The widgets are handed to one SkinsManager as they are made, so the code here lays out and
 * wires but holds no selection or ownership state.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "characters/hub/RandomIdleController.h"
#include "content/characters/CharacterTemplates.h"
#include "content/characters/GameLayers.h"
#include "content/scenes/menu/MenuTabs.h"
#include "content/ui/ButtonLooks.h"
#include "content/ui/Palette.h"
#include "content/ui/Styles.h"
#include "content/ui/Wallet.h"
#include "engine/animation/Animator.h"
#include "engine/base/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Texture.h"
#include "progression/skins/Skin.h"
#include "progression/skins/SkinPreviewer.h"
#include "progression/skins/SkinsManager.h"

namespace Content::Menu {

namespace {

using namespace Styles;
using Characters::HumanoidLook;

// Scales the step by the frame time, so the speed does not depend on the frame rate: at 30 degrees
// per second a full turn takes 12 seconds.
class Turntable : public Component {
public:
    float degreesPerSecond = 30;

protected:
    void OnFrame() override {
        Object().SetLocalRotation(Object().LocalRotation() * Math::Euler({0, degreesPerSecond * Time::DeltaTime(), 0}));
    }
};

/// Runs the preview while the tab shows it: the stand comes on with the tab, so that its previewer dresses the
/// model in the skin equipped by then (the saved game has loaded), and the camera films it only meanwhile.
class PreviewSwitch : public Component {
public:
    // Both are filled in only after the component has been added, so each handler tests them
    // before use.
    Ref<Camera> camera;
    Ref<SceneObject> stand;

protected:
    // The stand comes on before the camera and goes off after it, so the camera is not left
    // filming an empty spot.
    void OnEnable() override {
        if (stand) stand->SetActive(true);
        if (camera) camera->SetEnabled(true);
    }
    void OnDisable() override {
        if (camera) camera->SetEnabled(false);
        if (stand) stand->SetActive(false);
    }
};

// Paints a figure seen from above, 96 by 96, as rows of four-byte pixels. Shapes are laid from the
// bottom up and each overwrites the last, so the order of the tests matters. Pixel (20, 46) lies
// in both a sleeve and the shirt and ends up shirt-coloured; pixel (10, 46) is outside the shirt
// and stays a sleeve.
std::shared_ptr<Texture> TopDownPicture(Color shirt, Color sleeves, Color helmet, Color gear, bool backpack) {
    constexpr int Size = 96;
    auto picture = std::make_shared<Texture>(Size, Size);
    auto put = [&](int x, int y, Color c) {
        std::uint8_t* p = &picture->pixels[static_cast<std::size_t>((y * Size + x) * 4)];
        // Clamped first, because converting a float outside the byte's range is undefined. The
        // fraction is cut off: 0.5 becomes 127.
        p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
        p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
        p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
        p[3] = 255;
    };
    auto inEllipse = [](float x, float y, float cx, float cy, float rx, float ry) {
        const float dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1;
    };
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            // Tests the pixel's centre, hence the half.
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            std::uint8_t* p = &picture->pixels[static_cast<std::size_t>((y * Size + x) * 4)];
            p[3] = 0;  // clear around the figure
            if (inEllipse(fx, fy, 16, 46, 11, 13) || inEllipse(fx, fy, 80, 46, 11, 13)) put(x, y, sleeves);
            if (inEllipse(fx, fy, 48, 46, 34, 17)) put(x, y, shirt);
            // The pack starts at y 14 and the shirt only at 29, so it sticks out behind the
            // shoulders; the helmet then covers its inner edge from 33 on.
            if (backpack && std::abs(fx - 48) < 17 && fy > 14 && fy < 36) put(x, y, gear);
            // A darker, larger disc first, so that a rim stays visible: about 4 pixels wide at the
            // low-y edge, 2 at the opposite one and 3 at the sides, as the centres differ by one.
            if (inEllipse(fx, fy, 48, 52, 19, 19)) put(x, y, helmet * 0.7f);
            if (inEllipse(fx, fy, 48, 53, 16, 16)) put(x, y, helmet);
        }
    }
    return picture;
}

std::shared_ptr<Texture> PictureOf(const HumanoidLook& look) {
    return TopDownPicture(look.shirt, look.sleeves, look.accent, look.gear, look.backpack);
}

std::shared_ptr<Texture> MysteryPicture() {
    return TopDownPicture(Palette::PanelEdge, Palette::PanelEdge, Palette::Muted * 0.8f, Palette::PanelEdge, false);
}

// Takes no raycasts, so the badge image does not block a press on the tile. The position is fixed,
// so two badges on one tile cover each other.
Image& Badge(SceneObject& tile, std::string name, std::string text, Color color) {
    Image& badge = Panel(tile, std::move(name), {0.5f, 0}, {104, 26}, {0, 6}, color, 13);
    badge.raycastTarget = false;
    Text(badge.Object(), std::move(text), 17, Palette::Text);
    return badge;
}

constexpr Vector2 TileSize{116, 116};

General::Skin& Tile(SceneObject& grid, const Characters::Skin& skin, Vector2 at) {
    Button& button = MenuButton(grid, "Skin " + skin.id, "", {0, 1}, TileSize, at, Palette::Locked, nullptr);
    button.Object().GetComponent<Image>()->cornerRadius = 20;
    Image& picture = Panel(button.Object(), "Image - Skin", {0.5f, 0.5f}, {92, 92}, {0, 6}, Color::White(), 0);
    picture.sprite = PictureOf(skin.look);
    picture.raycastTarget = false;
    // Ten larger than the tile, so it reaches 5 past each side. Tiles are 131 apart, which leaves
    // 5 between two neighbouring outlines.
    Image& outline =
        Panel(button.Object(), "Outline", {0.5f, 0.5f}, TileSize + Vector2{10, 10}, {0, 0}, Palette::Accent, 24);
    outline.outline = 5;
    outline.raycastTarget = false;
    outline.SetEnabled(false);
    Badge(button.Object(), "Owned Indicator", "OWNED", Palette::Teal * 0.75f).Object().SetActive(false);
    Badge(button.Object(), "Equipped Indicator", "EQUIPPED", Palette::AccentDark).Object().SetActive(false);
    auto& tile = button.Object().AddComponent<General::Skin>();
    tile.skinId = skin.id;
    tile.outlineImage = &outline;
    return tile;
}

struct PreviewStand {
    Ref<SkinnedMeshRenderer> body;
    std::shared_ptr<Texture> picture;
    Ref<SceneObject> stand;
};

PreviewStand Stand(Scene& scene, Ref<Camera>& eye) {
    // The camera is placed relative to this point too, so changing it moves model and camera
    // together.
    const Vector3 place{600, 0, 0};
    SceneObject& stand = scene.AddObject("Skin Preview");
    stand.SetLocalPosition(place);
    stand.AddComponent<Turntable>();
    SceneObject& model = stand.AddChild("Model");
    const Characters::Humanoid body = Characters::BuildHumanoid(model, Characters::LookOf(Characters::Kind::Player),
                                                                GameLayers::Ragdoll, Characters::PlayerBodies());
    // It stands in the player's idle, now and then shifting into one of its variants, drawn from a stream of its
    // own.
    auto& animator = model.AddComponent<Animator>();
    animator.SetController(Characters::ControllerOf(Characters::Kind::Player));
    // Keeps the animation from carrying the model out of the fixed camera's view.
    animator.applyRootMotion = false;
    animator.SetBool("Idle", true);
    model.AddComponent<General::RandomIdleController>().random = std::make_shared<RandomSource>(7);
    auto& previewer = stand.AddComponent<General::SkinPreviewer>();
    previewer.skinDatabase = Characters::PlayerSkinDatabase();
    previewer.skinRenderer = body.body;

    // A separate object, not a child of the stand: as a child it would turn with the model, which
    // would then seem to stand still.
    SceneObject& camera = scene.AddObject("Skin Preview Camera");
    // Pitched 14 degrees down from 3.6 away, the view drops about 0.9 and so meets the model's
    // axis near height 1.
    camera.SetLocalPosition(place + Vector3{0, 1.9f, -3.6f});
    camera.SetLocalRotation(Math::Euler({14, 0, 0}));
    auto& view = camera.AddComponent<Camera>();
    view.fieldOfView = 32;
    view.backgroundColor = Palette::Night;
    // Has the 5:6 shape of the 225 by 270 preview image, so the picture is not stretched. Camera
    // and image share the texture.
    auto picture = std::make_shared<Texture>(300, 360);
    view.targetTexture = picture;
    view.SetEnabled(false);
    eye = &view;
    stand.SetActive(false);  // on with the tab
    return {body.body, picture, &stand};
}

}  // namespace

void SkinsTab(Scene& scene, SceneObject& panel) {
    Text(Box(panel, "Title", {0.5f, 1}, {620, 80}, {0, -25}).Object(), "SKINS", 50, Palette::Text);
    SceneObject& shopObject = panel.AddChild("Skins Manager");
    auto& shop = shopObject.AddComponent<General::SkinsManager>();

    // The preview on the left, with the buttons for the selected skin beside it.
    Ref<Camera> eye;
    const PreviewStand stand = Stand(scene, eye);
    Image& preview = Panel(panel, "Preview", {0, 1}, {225, 270}, {52, -100}, Color::White(), 0);
    preview.sprite = stand.picture;
    preview.raycastTarget = false;
    auto& previewSwitch = preview.Object().AddComponent<PreviewSwitch>();
    previewSwitch.camera = eye;
    previewSwitch.stand = stand.stand;
    shop.previewMeshRenderer = stand.body;

    Text(Box(panel, "Hint", {1, 1}, {360, 110}, {-30, -110}).Object(),
         "Pick a skin, then equip it. Draw to unlock a random new one.", 26, Palette::Muted);
    shop.equipButton =
        &MenuButton(panel, "Equip", "Equip", {1, 1}, {300, 90}, {-60, -240}, Palette::Teal * 0.85f, nullptr);
    // Has the same place and size as the equip button, so the two cover each other if both are on.
    shop.buyButton = &MenuButton(panel, "Buy", "GET BY DRAW", {1, 1}, {300, 90}, {-60, -240}, Palette::Accent, nullptr);

    // Ten tiles in two rows of five.
    SceneObject& grid = Box(panel, "Skins", {0.5f, 0}, {640, 250}, {0, 30}).Object();
    const auto& skins = Characters::PlayerSkins();
    for (std::size_t i = 0; i < skins.size(); ++i) {
        // Index 7 gives column 2, row 1, so (262, -130). An eleventh skin would start a third row
        // at -260, below the 250 high box.
        const Vector2 at{131.0f * static_cast<float>(i % 5), -130.0f * static_cast<float>(i / 5)};
        shop.skins.emplace_back(&Tile(grid, skins[i], at));
    }

    // The draw panel over the whole tab.
    Image& draw = Panel(panel, "Draw Panel", {0.5f, 0.5f}, {700, 660}, {0, 0}, Palette::Night, 28);
    SceneObject& drawObject = draw.Object();
    Text(Box(drawObject, "Title", {0.5f, 1}, {620, 80}, {0, -40}).Object(), "DRAW A SKIN", 50, Palette::Text);
    Text(Box(drawObject, "Hint", {0.5f, 1}, {620, 80}, {0, -110}).Object(),
         "A random skin you do not own yet, and a free upgrade token with it.", 26, Palette::Muted);
    Image& frame = Panel(drawObject, "Won Skin", {0.5f, 0.5f}, {230, 230}, {0, 10}, Palette::Locked, 30);
    Image& won = Panel(frame.Object(), "Won Skin Image", {0.5f, 0.5f}, {190, 190}, {0, 0}, Color::White(), 0);
    won.sprite = MysteryPicture();
    won.raycastTarget = false;
    shop.wonSkinImage = &won;
    shop.drawRandomSkinUI = &drawObject;
    shop.drawButton =
        &MenuButton(drawObject, "Draw", "DRAW", {0.5f, 0}, {290, 96}, {-155, 50}, Palette::Accent, nullptr);
    // The price of this draw over its button, with the coin's badge beside it while it shows.
    RectTransform& price = Box(drawObject, "Draw Price", {0.5f, 0}, {290, 50}, {-155, 160});
    Label& priceText = Text(price.Object(), "", 38, Palette::Text, TextAnchor::MiddleLeft, 0);
    // Narrowed by 60 and shifted by 30, the text runs from 60 to the right edge and clears the 46
    // wide coin.
    priceText.Rect()->sizeDelta = {-60, 0};
    priceText.Rect()->anchoredPosition = {30, 0};
    priceText.wrap = false;
    priceText.shrinkToFit = true;
    Image& coin = Wallet::Icon(price.Object(), Wallet::Currency::Money, {0, 0.5f}, 46, {0, 0});
    auto& withPrice = price.Object().AddComponent<ShownWith>();
    withPrice.leader = &priceText;
    // The coin's image and the label inside it are separate graphics, so both are listed to follow
    // the price.
    withPrice.graphics = {&coin, coin.GetComponentInChildren<Label>()};
    shop.drawPriceText = &priceText;
    // The close handler runs after this function has returned, so it captures these by value and
    // tests each one before use.
    Ref<General::SkinsManager> shopRef = &shop;
    Ref<SceneObject> drawRef = &drawObject;
    // Empty if there is no body renderer. Closing turns this object on, not the stand, which is
    // left to PreviewSwitch.
    Ref<SceneObject> modelRef = stand.body ? stand.body->Object().Parent() : nullptr;
    MenuButton(drawObject, "Close", "CLOSE", {0.5f, 0}, {290, 96}, {155, 50}, Palette::PanelEdge,
               [shopRef, drawRef, modelRef] {
                   if (drawRef) drawRef->SetActive(false);
                   if (modelRef) modelRef->SetActive(true);
                   if (shopRef) shopRef->ResetWonSkinImage();
               });
    drawObject.SetActive(false);
}

}  // namespace Content::Menu
