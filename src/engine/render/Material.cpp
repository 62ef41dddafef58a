/*
 * Reads a material's named values without adding missing ones: an unset colour is black, an unset
 * number 0, and emission needs its keyword.
 */
#include "engine/render/Material.h"

Color Material::GetColor(const std::string& name) const {
    auto found = colors_.find(name);
    return found == colors_.end() ? Color::Black() : found->second;
}

float Material::GetFloat(const std::string& name) const {
    auto found = floats_.find(name);
    return found == floats_.end() ? 0.0f : found->second;
}

Color Material::Emission() const {
    if (!IsKeywordEnabled("_EMISSION")) return Color::Black();
    return GetColor("_EmissionColor");
}
