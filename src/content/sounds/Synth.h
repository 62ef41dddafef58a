#pragma once

#include <memory>
#include <vector>

#include "core/audio/SoundData.h"
#include "engine/audio/Audio.h"

/// The game's sounds, made in code: short effects and two music loops.
namespace Content::Synth {

std::shared_ptr<AudioClip> Click();
/// A calm minor loop for the menus.
std::shared_ptr<AudioClip> MenuMusic();
/// A driving loop for the levels.
std::shared_ptr<AudioClip> LevelMusic();

}  // namespace Content::Synth

namespace Content {

/// The sound catalogue: every sound type with its clips, built once and shared.
const std::vector<std::shared_ptr<Managers::SoundData>>& SoundCatalogue();

}  // namespace Content
