#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"

namespace Managers {

/// Every sound the game asks for by name; the gaps belong to the numbering.
enum class SoundType : std::int32_t {
    Gravel = 0,
    Metal = 1,
    Rock = 2,
    Wood = 3,
    Explosion = 4,
    Body = 10,
    Flesh = 11,
    PistolShot = 20,
    SmgShot = 21,
    SpecialWeaponShot = 22,
    PistolCylinderSpin = 30,
    SmgCock = 31,
    Dash = 40,
    ButtonClick = 50,
    MainMenuMusic = 60,
    Level1Music = 61,
    PlayerHurt = 70,
    PlayerDeath = 71,
    PlayerCough = 72,
    Defeat = 73,
};

/// The type's name as written above, or its number for a value outside the list.
std::string ToString(SoundType type);

/// An authored asset: the interchangeable clips of one sound type.
class SoundData {
public:
    explicit SoundData(Managers::SoundType type = SoundType::Gravel,
                       std::vector<std::shared_ptr<AudioClip>> clipList = {})
        : soundType(type), clips(std::move(clipList)) {}

    Managers::SoundType soundType;
    std::vector<std::shared_ptr<AudioClip>> clips;

    Managers::SoundType SoundType() const { return soundType; }
    const std::vector<std::shared_ptr<AudioClip>>& Clips() const { return clips; }
    /// One clip drawn uniformly at random, or nullptr when there is none.
    std::shared_ptr<AudioClip> GetRandomClip() const;
};

}  // namespace Managers
