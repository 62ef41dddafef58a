/*
 * Builds the player's screen under one canvas and wires each widget to the player component that
 * feeds it. The bars, the gun-mode indicator and the ticket box are created and connected here
 * once; after that the controllers attached to them do the work. The player components are looked
 * up during the build, so the player must be fully built before its screen is.
 */
#include "content/legacy/LegacyTemplates.h"
#include "content/ui/Palette.h"
#include "content/ui/Styles.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "legacy/hud/HudBars.h"
#include "legacy/hud/TicketSystem.h"
#include "legacy/player/HealthSystem.h"
#include "legacy/player/PlayerMovement.h"
#include "legacy/player/SpawnProjectile.h"

namespace Content::Legacy {

namespace {

constexpr Color Track = Color::Rgb(0x0b0f18, 0.7f);

/// A bar: a dark track with a filled image over it, which the caller drives.
Image& Bar(SceneObject& parent, std::string name, Vector2 position, Vector2 size, Color color) {
    // The track comes first, at the same place and size, so that the fill lies over it and the
    // track shows wherever the fill falls short.
    Styles::Panel(parent, name + " Track", {0, 1}, size, position, Track, 10);
    Image& fill = Styles::Panel(parent, std::move(name), {0, 1}, size, position, color, 10);
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    return fill;
}

/// The outer overdrive bar's pulse, sped up by the meter's controller.
std::shared_ptr<const AnimatorController> Pulse() {
    static const auto controller = [] {
        // Alpha falls from 1 to 0.35 at 0.3 s and is back at 1 at 0.6 s; equal first and last keys
        // let the loop restart without a jump.
        auto clip = AnimationClip::Make("Pulse", 0.6f)
                        .Looping()
                        .Value("", "alpha", {{0, 1}, {0.3f, 0.35f}, {0.6f, 1}},
                               [](SceneObject& o, float a) {
                                   // Only alpha is written, so the clip leaves the image's red,
                                   // green and blue as they were set.
                                   if (auto* image = o.GetComponent<Image>()) image->color.a = a;
                               })
                        .Done();
        auto c = AnimatorController::Make();
        c->Layer("Base").AddState("Pulse", clip);
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

}  // namespace

void Hud(Scene& scene, SceneObject& player) {
    SceneObject& root = scene.AddObject("HUD");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();

    const Vector2 size{420, 30};
    Image& health = Bar(root, "Health Bar", {60, -60}, size, Palette::Danger);
    health.Object().AddComponent<HealthBarController>().healthSystemPlayer = player.GetComponent<HealthSystem>();
    Styles::Text(health.Object(), "100%", 24, Palette::Text);

    // Rows step down by 44: a 30-high bar and a gap of 14.
    Image& dash = Bar(root, "Dash Bar", {60, -104}, size, Palette::Teal);
    dash.Object().AddComponent<DashBarController>().playerMovement = player.GetComponent<PlayerMovement>();

    auto* gun = player.GetComponent<SpawnProjectile>();
    // This bar shares the meter's place and size and is created before it, so it also serves as
    // the meter's backdrop; that is why the meter has no track.
    Image& outside = Bar(root, "Overdrive Pulse", {60, -148}, size, OverdriveMeterController::Charged);
    auto& pulse = outside.Object().AddComponent<Animator>();
    pulse.SetController(Pulse());
    Image& inside = Styles::Panel(root, "Overdrive Meter", {0, 1}, size, {60, -148}, Color::White(), 10);
    inside.type = Image::Type::Filled;
    auto& meter = inside.Object().AddComponent<OverdriveMeterController>();
    meter.spawnProjectile = gun;
    meter.meterBarOutsideImage = outside;
    meter.meterBarOutsideController = pulse;

    Image& mode = Styles::Panel(root, "Gun Mode", {0, 1}, {30, 30}, {500, -148}, Color::White(), 15);
    auto& indicator = mode.Object().AddComponent<Test>();
    indicator.spawnProjectile = gun;
    // The second colour matches the overdrive bar, tying the two displays together.
    indicator.colors = {Palette::Muted, OverdriveMeterController::Charged};

    Image& ticketBox = Styles::Panel(root, "Tickets", {1, 1}, {220, 64}, {-60, -60}, Palette::Panel, 18);
    Styles::Text(ticketBox.Object(), "Tickets", 26, Palette::Muted, TextAnchor::MiddleLeft, 20);
    Label& count = Styles::Text(ticketBox.Object(), "", 34, Palette::Text, TextAnchor::MiddleRight, 20);
    SceneObject& empty = Styles::Panel(root, "Out Of Tickets", {0.5f, 0.5f}, {560, 160}).Object();
    Styles::Text(empty, "No tickets left", 44, Palette::Text);
    // Hidden from the start; the ticket system holds the reference it needs to bring the panel up.
    empty.SetActive(false);
    auto& ticketSystem = ticketBox.Object().AddComponent<TicketSystem>();
    ticketSystem.m_TicketLabel = count;
    ticketSystem.outOfTicketPanel = empty;
}

}  // namespace Content::Legacy
