#pragma once

#include <memory>
#include <vector>

#include "core/audio/SoundData.h"
#include "engine/audio/Audio.h"

/// The game's sounds, made in code: every effect from oscillators, noise, filters and a small room, and two
/// looping pieces of music.
namespace Content::Synth {

/// A calm A-minor piece for the menus, 16 bars at 84 beats a minute.
std::shared_ptr<AudioClip> MenuMusic();
/// A driving D-minor piece for the levels, 16 bars at 124 beats a minute.
std::shared_ptr<AudioClip> LevelMusic();

}  // namespace Content::Synth

namespace Content {

/// The sound catalogue: every sound type with its clips, built once and shared. The two pieces of music are
/// rendered on their own threads while the effects are made.
const std::vector<std::shared_ptr<Managers::SoundData>>& SoundCatalogue();

}  // namespace Content
