#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

class PlayerMovement;

/// The body's glows: the dash glow with its trails, the hit flash, and the pistol's overdrive glow.
class PlayerVFX : public Component {
public:
    static constexpr Color DashGlow{2.0f, 1.8431373f, 0.03137255f, 2.0f};
    static constexpr Color HitFlash{23.96863f, 0.7529412f, 0.0f, 1.0f};
    static constexpr Color PistolGlow{16.0f, 14.105291f, 0.0f, 1.0f};

    Ref<MeshRenderer> playerRenderer;
    Ref<MeshRenderer> pistolRendererPlayer;
    std::vector<Ref<TrailRenderer>> dashTrails;
    Ref<PlayerMovement> playerMovement;

    /// The dash press: glows and leaves trails while the dash that the movement has just started lasts.
    void OnDashPressed();
    /// Flashes the body for `duration` seconds, or ends the glow at once.
    void DamageVFX(bool on, float duration);
    void EnableOverdrivePistolGlowVFX();
    void DisableOverdrivePistolGlowVFX();

protected:
    void OnFirstFrame() override;

private:
    Routine EndDashGlow(float after);
    Routine EndHitFlash(float after);
};
