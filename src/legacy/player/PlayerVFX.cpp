/*
 * Switches emission on and off on the body and pistol materials, and the trails along with the
 * dash glow. The dash glow and the hit flash are lit at once and ended by a routine after a wait,
 * while the pistol glow stays until it is switched off by a call.
 */
#include "legacy/player/PlayerVFX.h"

#include "engine/scene/SceneObject.h"
#include "legacy/player/PlayerMovement.h"

namespace {
void Glow(MeshRenderer& renderer, Color color) {
    renderer.Material().EnableKeyword("_EMISSION");
    // EndGlow clears just the keyword, so the last colour stays in the material.
    renderer.Material().SetColor("_EmissionColor", color);
}
void EndGlow(MeshRenderer& renderer) { renderer.Material().DisableKeyword("_EMISSION"); }
}  // namespace

void PlayerVFX::OnFirstFrame() {
    playerMovement = GetComponentInParent<PlayerMovement>();
    for (auto& trail : dashTrails) {
        trail->startWidth = 0.03f;
        trail->time = 0.03f;
        trail->emitting = false;
    }
    EndGlow(*playerRenderer);
}

void PlayerVFX::OnDashPressed() {
    // Relies on the movement having handled the press first. A press during a running dash passes
    // as well and starts another routine for the time left.
    if (playerMovement->state != PlayerMovement::State::Dashing) return;
    for (auto& trail : dashTrails) trail->emitting = true;
    Glow(*playerRenderer, DashGlow);
    StartRoutine(EndDashGlow(playerMovement->DashDuration()));
}

Routine PlayerVFX::EndDashGlow(float after) {
    co_await Wait::Seconds(after);
    for (auto& trail : dashTrails) trail->emitting = false;
    // The hit flash shares this emission: whichever glow ends first ends both.
    EndGlow(*playerRenderer);
}

void PlayerVFX::DamageVFX(bool on, float duration) {
    if (!on) {
        EndGlow(*playerRenderer);
        return;
    }
    Glow(*playerRenderer, HitFlash);
    StartRoutine(EndHitFlash(duration));
}

Routine PlayerVFX::EndHitFlash(float after) {
    co_await Wait::Seconds(after);
    EndGlow(*playerRenderer);
}

void PlayerVFX::EnableOverdrivePistolGlowVFX() { Glow(*pistolRendererPlayer, PistolGlow); }

void PlayerVFX::DisableOverdrivePistolGlowVFX() { EndGlow(*pistolRendererPlayer); }
