#pragma once

#include <cstdint>
#include <string_view>

namespace Character {

/// The three modes of a character's gun; the value also travels in damage requests and picks the shot sound.
enum class WeaponType : std::int32_t { Pistol = 0, Smg = 1, Explosive = 2 };

inline std::string_view WeaponTypeName(WeaponType type) {
    switch (type) {
        case WeaponType::Pistol: return "Pistol";
        case WeaponType::Smg: return "Smg";
        case WeaponType::Explosive: return "Explosive";
    }
    return "Unknown";
}

}  // namespace Character
