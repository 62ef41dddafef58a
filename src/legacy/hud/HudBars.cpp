/*
 * Polls the player's components each frame and shows dash, health, overdrive and gun mode through
 * image fills and colours. Values flow one way, from the player to the images. The bars find their
 * own image at creation, while their sources must be set before the first frame that reads them;
 * Test can look its source up by name.
 */
#include "legacy/hud/HudBars.h"

#include <fmt/format.h>

#include "engine/scene/Application.h"
#include "legacy/player/HealthSystem.h"
#include "legacy/player/PlayerMovement.h"
#include "legacy/player/SpawnProjectile.h"

namespace {
/// An image's fill, which the image keeps within 0 to 1.
void Fill(Image& image, float amount) { image.fillAmount = Math::Clamp01(amount); }
}  // namespace

void DashBarController::OnCreate() { dashBarImage = GetComponent<Image>(); }

void DashBarController::OnFrame() {
    Fill(*dashBarImage, playerMovement->GetRemainingDash() / playerMovement->GetTotalDash());
}

void HealthBarController::OnCreate() {
    healthBarImage = GetComponent<Image>();
    healthText = GetComponentInChildren<Label>();
}

// The health at the first frame is the 100% mark. Starting at 200, a health of 50 fills 0.25 and
// reads "25%".
void HealthBarController::OnFirstFrame() { initialHealth = static_cast<float>(healthSystemPlayer->health); }

void HealthBarController::OnFrame() {
    Fill(*healthBarImage, static_cast<float>(healthSystemPlayer->health) / initialHealth);
    // Read back from the image, so the text follows the clamped fill: health below zero reads 0%.
    const float percent = healthBarImage->fillAmount * 100;
    healthText->SetText(fmt::format("{}%", percent));
}

void OverdriveMeterController::OnCreate() { meterBarInsideImage = GetComponent<Image>(); }

void OverdriveMeterController::OnFrame() {
    SpawnProjectile& gun = *spawnProjectile;
    Image& inside = *meterBarInsideImage;
    Image& outside = *meterBarOutsideImage;
    const float fill = gun.OverdriveAmmo / gun.MaxOverdriveAmmo();
    Fill(inside, fill);
    Fill(outside, fill);
    const bool pistol = gun.gunType == SpawnProjectile::GunType::Pistol;
    // The outer fill is read after Fill has clamped it, so an overfull meter also counts as
    // charged.
    inside.color = outside.fillAmount < 1 && pistol ? Charging : Charged;
    outside.SetEnabled(!pistol);
    inside.SetEnabled(pistol);
    // The speed runs from 1 with a full meter to 4 with an empty one; half full gives 2.5.
    if (!pistol && meterBarOutsideController) meterBarOutsideController->SetSpeed((1 - inside.fillAmount) * 3 + 1);
}

void Test::OnFirstFrame() {
    if (spawnProjectile) return;
    if (SceneObject* player = Application::Current().FindObject("Player one"))
        spawnProjectile = player->GetComponent<SpawnProjectile>();
}

void Test::OnFrame() {
    auto* image = GetComponent<Image>();
    if (!image) return;
    const bool automatic = spawnProjectile->gunType == SpawnProjectile::GunType::AutoPistol;
    // The list needs two colours: at throws if the mode's index is missing.
    image->color = colors.at(automatic ? 1 : 0);
}
