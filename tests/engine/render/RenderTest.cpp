/*
 * Draws real frames into an offscreen window and judges the renderer by the pixels that come back.
 * Each test builds a scene through the fixture's app, calls Draw to run a frame and copy the
 * picture, then samples that copy with At, Centre or Difference. The samples describe the last
 * Draw, so a scene change shows only after another one. The background starts out blue, which
 * leaves the red and green channels free to tell objects from empty space. Most bounds are loose,
 * to allow for shading and rounding.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "support/Offscreen.h"

namespace {

// Channels run from 0 to 255 but are held as int, so a bound such as lit.r - 40 may fall below
// zero without wrapping.
struct Pixel {
    int r, g, b;
};

/// An offscreen window of 160×90 and a camera at the origin looking along +z; skips the test where no OpenGL
/// ES 3.0 context can be made.
class RenderTest : public ::testing::Test {
protected:
    static constexpr int W = 160, H = 90;

    void SetUp() override {
        std::string error;
        display = OpenOffscreen(t, drawing, W, H, error);
        // A skip in SetUp also keeps the test body from running, so tests may use display and
        // camera without a null check.
        if (!display) GTEST_SKIP() << "no OpenGL ES 3.0 context: " << error;
        SceneObject& o = t->CreateObject("Main Camera");
        o.SetTag("MainCamera");
        camera = &o.AddComponent<Camera>();
        camera->backgroundColor = Color{0, 0, 1, 1};
    }

    // Has to come before any read of pixels, which is empty until the first call and keeps the old
    // picture until the next.
    void Draw() {
        t.Frame();
        pixels = display->ReadPixels();
    }
    Pixel At(int x, int y) const {
        // Four bytes a pixel, row after row, with y counted upward from the bottom. At 160 wide,
        // (80, 45) starts at byte (45 * 160 + 80) * 4 = 29120. There is no range check, so callers
        // must stay inside the window.
        const std::size_t i = (static_cast<std::size_t>(y) * display->Width() + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    Pixel Centre() const { return At(display->Width() / 2, display->Height() / 2); }
    /// Sum of channel differences between this frame and another.
    long Difference(const std::vector<std::uint8_t>& other) const {
        // Alpha counts too. The other picture must be at least as long as this one, which holds
        // for copies taken from the same window.
        long sum = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) sum += std::abs(int(pixels[i]) - int(other[i]));
        return sum;
    }
    MeshRenderer& Cube(Vector3 at, Color color, float size = 1) {
        SceneObject& o = t->CreateObject("Cube");
        o.SetPosition(at);
        o.SetLocalScale({size, size, size});
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = Mesh::Cube();
        r.sharedMaterial = std::make_shared<Material>(color);
        return r;
    }
    Canvas& ScreenCanvas() {
        SceneObject& o = t->CreateObject("Canvas");
        o.AddComponent<RectTransform>();
        return o.AddComponent<Canvas>();
    }

    // Members are destroyed from the bottom up, so drawing and display go while the app is still
    // alive. Keep this order.
    TestApp t;
    std::unique_ptr<Display> display;
    Tracked drawing;
    // Not owned: it belongs to an object in the app's scene.
    Camera* camera = nullptr;
    std::vector<std::uint8_t> pixels;
};

TEST_F(RenderTest, EmissionShowsOnlyWithItsKeyword) {
    MeshRenderer& cube = Cube({0, 0, 4}, Color::Black(), 2);
    Draw();
    EXPECT_LT(Centre().r, 20) << "a black cube with no light";
    cube.Material().SetColor("_EmissionColor", Color{1, 0, 0, 1});
    Draw();
    EXPECT_LT(Centre().r, 20) << "the colour alone does nothing";
    cube.Material().EnableKeyword("_EMISSION");
    Draw();
    EXPECT_GT(Centre().r, 240);
    EXPECT_LT(Centre().g, 20);
}

TEST_F(RenderTest, DissolveEatsTheSurfaceAway) {
    MeshRenderer& cube = Cube({0, 0, 3}, Color::White(), 2);
    cube.Material().unlit = true;
    // Counts white pixels in a 30 by 30 block around the centre. The cube's near face fills the
    // whole block, so an undissolved cube gives 900. The blue background has no red and is not
    // counted.
    auto covered = [&] {
        int white = 0;
        for (int y = 30; y < 60; ++y)
            for (int x = 65; x < 95; ++x) white += At(x, y).r > 200;
        return white;
    };
    Draw();
    EXPECT_EQ(covered(), 900);
    cube.Material().SetFloat("_DissolveAmount", 0.5f);
    Draw();
    // Half dissolved leaves some pixels and removes others; the wide bounds avoid depending on the
    // exact pattern.
    EXPECT_GT(covered(), 50);
    EXPECT_LT(covered(), 850);
    cube.Material().SetFloat("_DissolveAmount", 1);
    Draw();
    EXPECT_EQ(covered(), 0);
    EXPECT_GT(Centre().b, 240) << "the background shows through";
}

TEST_F(RenderTest, TheSunLightsFacesTowardItAndItsShadowDarkensTheFloor) {
    SceneObject& sun = t->CreateObject("Sun");
    sun.SetRotation(Math::Euler(90, 0, 0));  // straight down
    auto& light = sun.AddComponent<Light>();
    light.shadows = true;
    camera->Object().SetPositionAndRotation({0, 8, 0}, Math::Euler(90, 0, 0));
    SceneObject& floor = t->CreateObject("Floor");
    auto& r = floor.AddComponent<MeshRenderer>();
    r.mesh = Mesh::Plane({40, 40});
    r.sharedMaterial = std::make_shared<Material>(Color{0.5f, 0.5f, 0.5f, 1});
    Draw();
    // Taken before the block exists, as the reference for the same floor in full sun.
    const Pixel lit = Centre();
    // A block above the floor's middle, with the camera moved aside so that it sees the floor under the block.
    Cube({0, 3, 0}, Color::White(), 1.5f);
    // From (3, 8) the line of sight to the floor's origin passes x = 1.41 at the block's top (y
    // 3.75) and 0.84 at its bottom (y 2.25). The block ends at x = 0.75, so it does not hide the
    // shadowed spot.
    camera->Object().SetPositionAndRotation({3, 8, 0}, Math::Euler(90, 0, 0));
    Draw();
    const Vector3 under = camera->WorldToScreenPoint({0, 0, 0});
    const Pixel shaded = At(static_cast<int>(under.x), static_cast<int>(under.y));
    EXPECT_GT(lit.r, 120);
    EXPECT_LT(shaded.r, lit.r - 40) << "in the block's shadow";
}

TEST_F(RenderTest, TheCameraConvertsWorldPointsToTheirPixels) {
    // Off centre on both axes and by different amounts, so a swapped or mirrored axis would land
    // elsewhere.
    const Vector3 at{1.5f, -0.8f, 8};
    MeshRenderer& cube = Cube(at, Color{0, 1, 0, 1}, 0.3f);
    cube.Material().unlit = true;
    Draw();
    const Vector3 screen = camera->WorldToScreenPoint(at);
    // The z of a screen point is the distance along the view direction, not a depth between 0 and
    // 1.
    EXPECT_NEAR(screen.z, 8, 1e-4f);
    // The cube is only about three pixels wide at this distance, so a conversion a few pixels out
    // reads the blue background.
    const Pixel p = At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    EXPECT_GT(p.g, 240);
    EXPECT_LT(p.b, 20);
    EXPECT_LT(Centre().g, 20);
}

TEST_F(RenderTest, WhatTheCameraCannotSeeIsCulled) {
    // Behind the camera, which sits at the origin and looks along +z; the next cube is in front.
    Cube({0, 0, -5}, Color::White());
    Cube({0, 0, 5}, Color::White());
    Draw();
    EXPECT_EQ(display->Renderer().LastStats().drawn, 1);
    EXPECT_EQ(display->Renderer().LastStats().culled, 1);
}

TEST_F(RenderTest, EachScreenEffectChangesThePicture) {
    camera->backgroundColor = Color{0.5f, 0.5f, 0.5f, 1};
    MeshRenderer& bright = Cube({0, 0, 5}, Color::Black(), 1);
    bright.Material().EnableKeyword("_EMISSION");
    // Well above 1, so the cube is bright enough for bloom to spread its light over the grey
    // around it.
    bright.Material().SetColor("_EmissionColor", Color{4, 4, 4, 1});
    // Colour edges away from the centre give chromatic aberration and lens distortion something
    // visible to shift.
    Cube({-1.6f, 0.4f, 4}, Color::Red(), 0.8f).Material().unlit = true;
    auto& volume = t->CreateObject("Volume").AddComponent<PostProcessVolume>();
    Draw();
    const std::vector<std::uint8_t> plain = pixels;
    const Pixel plainCorner = At(2, 2);
    // The centre cube reaches about 9 pixels from the middle, so 14 pixels up lies on the
    // background just outside it, where a halo would fall.
    const Pixel plainHalo = At(display->Width() / 2, display->Height() / 2 + 14);

    struct Effect {
        const char* name;
        std::function<void(PostProcessVolume&, float)> set;
    };
    // The effects below are set through this reference to the volume's own profile, so changes
    // take hold at the next Draw.
    PostProcessProfile& profile = *volume.profile;
    const Effect effects[] = {
        {"bloom", [&](PostProcessVolume&, float k) { profile.Add<Bloom>().intensity.Override(k); }},
        {"vignette", [&](PostProcessVolume&, float k) { profile.Add<Vignette>().intensity.Override(k); }},
        {"chromatic aberration",
         [&](PostProcessVolume&, float k) { profile.Add<ChromaticAberration>().intensity.Override(k); }},
        {"lens distortion",
         [&](PostProcessVolume&, float k) { profile.Add<LensDistortion>().intensity.Override(k * 0.6f); }},
    };
    for (const Effect& e : effects) {
        SCOPED_TRACE(e.name);
        e.set(volume, 1);
        Draw();
        EXPECT_GT(Difference(plain), 2000);
        if (std::string(e.name) == "vignette") {
            EXPECT_LT(At(2, 2).r, plainCorner.r - 40) << "darker corners";
        }
        if (std::string(e.name) == "bloom") {
            EXPECT_GT(At(display->Width() / 2, display->Height() / 2 + 14).r, plainHalo.r + 10) << "a halo";
        }
        e.set(volume, 0);
        Draw();
        // Every byte has to match, so nothing in this scene may move or change between frames.
        // Ending at zero also gives the next effect the plain picture to start from.
        EXPECT_EQ(Difference(plain), 0) << "off again";
    }
    profile.Add<Vignette>().intensity.Override(1);
    // The second Add must reach the effect set just above. Were it a separate one, the first would
    // still darken the picture.
    profile.Add<Vignette>().active = false;
    Draw();
    EXPECT_EQ(Difference(plain), 0) << "an inactive effect is not drawn";
}

TEST_F(RenderTest, ImagesFillHorizontallyAndRadially) {
    Canvas& canvas = ScreenCanvas();
    SceneObject& o = canvas.Object().AddChild("Fill");
    // Stretched over the whole canvas, so fractions of the screen are also fractions of the image.
    o.AddComponent<RectTransform>().Stretch();
    auto& image = o.AddComponent<Image>();
    image.color = Color::Red();
    image.type = Image::Type::Filled;
    const int w = display->Width(), h = display->Height();
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        Vector2 filled, empty;  // as fractions of the screen
    };
    // Each case names one point the fill must cover and one it must leave bare. Horizontal from
    // origin 0 at a half covers the left side: (0.25, 0.5) is pixel (40, 45) and red, while (0.75,
    // 0.5) is pixel (120, 45) and still background. Origin 1 starts from the right and swaps them.
    // At three quarters, the radial fill has passed lower left, upper left and upper right,
    // leaving the lower right empty.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {Image::FillMethod::Horizontal, 1, 0.5f, {0.75f, 0.5f}, {0.25f, 0.5f}},
        {Image::FillMethod::Vertical, 0, 0.3f, {0.5f, 0.1f}, {0.5f, 0.6f}},
        // Radial from the bottom, clockwise: a quarter covers the lower-left quadrant.
        {Image::FillMethod::Radial360, 0, 0.25f, {0.3f, 0.3f}, {0.7f, 0.3f}},
        {Image::FillMethod::Radial360, 0, 0.75f, {0.7f, 0.7f}, {0.7f, 0.3f}},
    };
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillAmount = c.amount;
        Draw();
        const Pixel in = At(static_cast<int>(c.filled.x * w), static_cast<int>(c.filled.y * h));
        const Pixel out = At(static_cast<int>(c.empty.x * w), static_cast<int>(c.empty.y * h));
        EXPECT_GT(in.r, 240) << static_cast<int>(c.method) << " " << c.amount;
        EXPECT_LT(out.r, 20) << static_cast<int>(c.method) << " " << c.amount;
    }
    image.fillAmount = 1;
    image.color = Color{1, 1, 1, 1};
    image.cornerRadius = 40;  // canvas units: the corners are cut round
    image.type = Image::Type::Simple;
    Draw();
    EXPECT_GT(Centre().r, 240);
    // The very corner lies outside the rounding, so the blue background shows there and red stays
    // low.
    EXPECT_LT(At(0, 0).r, 20);
}

TEST_F(RenderTest, ASlicedImageKeepsItsBordersAndStretchesItsMiddle) {
    auto sprite = std::make_shared<Texture>(600, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 600; ++x) {
            // A green middle third inside a red frame, so the colour of a pixel tells which part
            // of the sprite was stretched over it.
            const bool middle = x >= 200 && x < 400 && y >= 200 && y < 400;
            std::uint8_t* p = &sprite->pixels[(static_cast<std::size_t>(y) * 600 + static_cast<std::size_t>(x)) * 4];
            p[0] = middle ? 0 : 255;
            p[1] = middle ? 255 : 0;
            p[2] = 0;
        }
    sprite->border = {200, 200, 200, 200};
    Canvas& canvas = ScreenCanvas();
    SceneObject& o = canvas.Object().AddChild("Frame");
    o.AddComponent<RectTransform>().Stretch();
    auto& image = o.AddComponent<Image>();
    image.sprite = sprite;
    const int w = display->Width(), h = display->Height();
    Draw();
    // Column 40 of 160 maps to texel 150 of 600, inside the 200 red ones. Once sliced, the same
    // column is green, so the drawn border must be narrower than 40 pixels.
    EXPECT_GT(At(w / 4, h / 2).r, 200) << "drawn whole, a quarter across is still the red third";
    image.type = Image::Type::Sliced;
    Draw();
    EXPECT_GT(At(w / 4, h / 2).g, 200) << "sliced, the middle stretches out to the borders";
    EXPECT_GT(At(2, h / 2).r, 200) << "and the border stays";
    EXPECT_GT(Centre().g, 200);
}

TEST_F(RenderTest, LabelsDrawTheirGlyphsAndWorldCanvasesStandInTheScene) {
    Canvas& canvas = ScreenCanvas();
    SceneObject& o = canvas.Object().AddChild("Label");
    o.AddComponent<RectTransform>().Stretch();
    auto& label = o.AddComponent<Label>();
    label.fontSize = 400;
    label.text = "\xe2\x96\x88";  // a full block, from the fallback face
    label.color = Color{0, 1, 0, 1};
    Draw();
    EXPECT_GT(Centre().g, 200);
    // The first two bytes can't occur in UTF-8, and the third opens a three-byte sequence that the
    // string ends without finishing.
    label.text = "\xff\xfe\xe2";  // broken bytes draw as replacement characters, never crash
    EXPECT_NO_FATAL_FAILURE(Draw());
    // Switched off so that the screen label can't cover the world canvas checked next.
    o.SetActive(false);

    SceneObject& board = t->CreateObject("Board");
    board.SetPosition({0, 0, 6});
    auto& world = board.AddComponent<Canvas>();
    world.renderMode = Canvas::Mode::World;
    world.worldSize = {200, 200};
    // 200 units at 0.01 make a board two world units wide, about 26 pixels at a distance of 6, so
    // pixel (2, 2) is far outside it.
    world.worldUnitsPerUnit = 0.01f;
    SceneObject& bar = board.AddChild("Bar");
    bar.AddComponent<RectTransform>().Stretch();
    bar.AddComponent<Image>().color = Color{1, 1, 0, 1};
    Draw();
    EXPECT_GT(Centre().r, 240);
    EXPECT_GT(Centre().g, 240);
    EXPECT_LT(At(2, 2).r, 20) << "two units wide at six away leave the edges";

    // Text on a world canvas is as large in canvas units as on the screen: a block of 100 units is one world
    // unit high here, about 13 pixels at this distance, and narrower than that.
    bar.SetActive(false);
    SceneObject& text = board.AddChild("Text");
    text.AddComponent<RectTransform>().Stretch();
    auto& worldLabel = text.AddComponent<Label>();
    worldLabel.text = "\xe2\x96\x88";
    worldLabel.fontSize = 100;
    worldLabel.color = Color{0, 1, 0, 1};
    Draw();
    const Vector3 middle = camera->WorldToScreenPoint({0, 0, 6});
    const int cx = static_cast<int>(middle.x), cy = static_cast<int>(middle.y);
    EXPECT_GT(At(cx, cy).g, 200);
    // The block is less than 13 pixels wide, so 8 pixels to either side is past its edge. Text
    // drawn at the wrong scale would reach these points.
    EXPECT_LT(At(cx + 8, cy).g, 20);
    EXPECT_LT(At(cx - 8, cy).g, 20);
}

TEST_F(RenderTest, AMeshDrawnIntoAPictureThatAnImageShows) {
    Cube({0, 0, 3}, Color::Red(), 1).Material().unlit = true;
    SceneObject& eye = t->CreateObject("Tile Camera");
    eye.SetPosition({0, 0, 0});
    auto& tileCamera = eye.AddComponent<Camera>();
    tileCamera.backgroundColor = Color{0, 1, 0, 1};
    // Disabled, so ordinary frames leave it out; RenderToTexture is handed the camera and draws
    // with it on request.
    tileCamera.SetEnabled(false);
    camera->Object().SetPosition({0, 0, 10});  // the main camera looks past the cube
    auto picture = std::make_shared<Texture>(32, 32);
    display->Renderer().RenderToTexture(tileCamera, picture);
    // Byte offset of the red channel at pixel (16, 16): (16 * 32 + 16) * 4 = 2112. Index 1 below
    // is the green channel of the first pixel.
    const std::size_t centre = (16 * 32 + 16) * 4;
    EXPECT_GT(picture->pixels[centre], 240);
    EXPECT_GT(picture->pixels[1], 240) << "the corner shows the tile's background";

    Canvas& canvas = ScreenCanvas();
    SceneObject& o = canvas.Object().AddChild("Tile");
    o.AddComponent<RectTransform>().Stretch();
    o.AddComponent<Image>().sprite = picture;
    Draw();
    // The main camera has the cube behind it, so red here can only have come through the picture.
    EXPECT_GT(Centre().r, 240);
    EXPECT_LT(Centre().g, 20);
}

TEST_F(RenderTest, ACameraWithAPictureFillsItEveryFrameAndIsNeverTheMainOne) {
    Cube({0, 0, 3}, Color::Red(), 1).Material().unlit = true;
    camera->Object().SetPosition({0, 0, 10});  // the main camera looks past the cube
    SceneObject& eye = t->CreateObject("Preview Camera");
    // Tagged like the main camera on purpose: only its target texture is left to rule it out as
    // Camera::Main().
    eye.SetTag("MainCamera");
    auto& preview = eye.AddComponent<Camera>();
    preview.backgroundColor = Color{0, 1, 0, 1};
    auto picture = std::make_shared<Texture>(32, 16);
    preview.targetTexture = picture;
    EXPECT_EQ(Camera::Main(), camera);

    Canvas& canvas = ScreenCanvas();
    SceneObject& o = canvas.Object().AddChild("Preview");
    o.AddComponent<RectTransform>().Stretch();
    o.AddComponent<Image>().sprite = picture;
    Draw();
    // This is the first Draw, so the picture must be filled before the interface that shows it is
    // drawn.
    EXPECT_GT(Centre().r, 240) << "the interface shows this frame's picture";
    EXPECT_LT(Centre().g, 20);

    eye.SetPosition({0, 0, 5});  // now past the cube too
    Draw();
    EXPECT_GT(Centre().g, 240);
    preview.SetEnabled(false);
    // Back where it would see the red cube, so a centre that stays green proves the picture was
    // not drawn again.
    eye.SetPosition({0, 0, 0});
    Draw();
    EXPECT_GT(Centre().g, 240) << "a disabled camera leaves its picture as it was";
}

TEST_F(RenderTest, ASkinnedMeshFollowsItsBonesAndTakesASwappedMesh) {
    // Two bones, each carrying one of two small quads: moving the second bone moves its quad only.
    auto mesh = std::make_shared<Mesh>();
    for (int b = 0; b < 2; ++b) {
        Mesh quad = *Mesh::Cube({0.6f, 0.6f, 0.1f});
        // The vertex count before the append, so the loop below gives bone data to the new quad's
        // vertices only. Indices and weights need one entry for each position, in the same order.
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        mesh->Append(quad, Math::TRS({b == 0 ? -1.0f : 1.0f, 0, 0}, Math::Identity, Math::One));
        for (std::size_t v = base; v < mesh->positions.size(); ++v) {
            mesh->boneIndices.push_back({b, 0, 0, 0});
            // All the weight on one bone makes each quad follow it rigidly, without blending.
            mesh->boneWeights.push_back({1, 0, 0, 0});
        }
    }
    // One for each bone. Identity fits because the quads are already placed in the body's space:
    // with both bones at its origin, they stay at x = -1 and x = 1.
    mesh->bindPoses = {Matrix4(1), Matrix4(1)};
    SceneObject& body = t->CreateObject("Body");
    body.SetPosition({0, 0, 5});
    SceneObject& left = body.AddChild("Left");
    SceneObject& right = body.AddChild("Right");
    auto& skin = body.AddComponent<SkinnedMeshRenderer>();
    skin.SetSharedMesh(mesh);
    // The order matters: vertices with index 0 follow left and those with index 1 follow right.
    skin.bones = {&left, &right};
    skin.Material().unlit = true;
    skin.Material().SetColor(Color{1, 1, 1, 1});
    auto whiteAt = [&](Vector3 world) {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return At(static_cast<int>(s.x), static_cast<int>(s.y)).r > 200;
    };
    left.SetLocalPosition({0, 0, 0});
    right.SetLocalPosition({0, 0, 0});
    Draw();
    EXPECT_TRUE(whiteAt({-1, 0, 5}));
    EXPECT_TRUE(whiteAt({1, 0, 5}));
    // The quad reaches only 0.3 above and below its middle, so a move of 1 clears its old place
    // completely.
    right.SetLocalPosition({0, 1, 0});
    Draw();
    EXPECT_TRUE(whiteAt({-1, 0, 5}));
    EXPECT_FALSE(whiteAt({1, 0, 5}));
    EXPECT_TRUE(whiteAt({1, 1, 5})) << "the quad rode up with its bone";

    // The copy keeps the weights and bind poses, so the new mesh works with the bones already set.
    auto other = std::make_shared<Mesh>(*mesh);
    for (auto& p : other->positions) p.x *= 0.25f;  // both quads drawn near the middle
    skin.SetSharedMesh(other);
    Draw();
    EXPECT_FALSE(whiteAt({-1, 0, 5}));
    // The left quad's middle moves from x = -1 to -0.25. Its old place is now empty, which shows
    // that the swapped mesh is the one drawn.
    EXPECT_TRUE(whiteAt({-0.25f, 0, 5}));
}

TEST_F(RenderTest, PointLightsParticlesAndTrailsLightUpThePicture) {
    camera->backgroundColor = Color::Black();
    SceneObject& wall = t->CreateObject("Wall");
    wall.SetPositionAndRotation({0, 0, 6}, Math::Euler(-90, 0, 0));  // facing the camera
    auto& r = wall.AddComponent<MeshRenderer>();
    r.mesh = Mesh::Plane({20, 20});
    r.sharedMaterial = std::make_shared<Material>(Color::White());
    Draw();
    const Pixel unlit = Centre();  // the ambient light alone
    const int dark = unlit.r;
    auto& flash = t->CreateObject("Muzzle Light").AddComponent<Light>();
    flash.type = Light::Type::Point;
    // One unit in front of the wall and well within the light's range of 4.
    flash.Object().SetPosition({0, 0, 5});
    flash.color = Color{1, 0.8f, 0.3f, 1};
    flash.intensity = 3;
    flash.range = 4;
    Draw();
    EXPECT_GT(Centre().r, dark + 100) << "the muzzle light";
    // Off again, so that the later checks are measured against the ambient light alone.
    flash.SetEnabled(false);

    auto& sparks = t->CreateObject("Sparks").AddComponent<ParticleSystem>();
    sparks.Object().SetPosition({0, 0, 3});
    // With no speed and a constant size, the single particle stays at z = 3, between the camera
    // and the wall.
    sparks.startSpeed = 0;
    sparks.startSize = 1;
    sparks.endSize = 1;
    sparks.startColor = sparks.endColor = Color{0, 1, 0, 1};
    sparks.burstCount = 1;
    sparks.Play();
    Draw();
    EXPECT_GT(Centre().g, 200);
    sparks.Stop(true);

    SceneObject& runner = t->CreateObject("Runner");
    auto& trail = runner.AddComponent<TrailRenderer>();
    trail.startColor = trail.endColor = Color{0, 0, 1, 1};
    trail.startWidth = trail.endWidth = 0.5f;
    trail.time = 5;
    // Nine steps from -2 to 2, with a frame drawn at each because the trail gathers its points as
    // frames pass. The path crosses the centre of the view at x = 0.
    for (float x = -2; x <= 2; x += 0.5f) {
        runner.SetPosition({x, 0, 4});
        Draw();
    }
    EXPECT_GT(Centre().b, unlit.b + 100);
    EXPECT_LT(Centre().g, unlit.g + 10) << "the particles are gone";
}

}  // namespace
