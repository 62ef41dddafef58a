#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/base/Color.h"
#include "engine/ui/Texture.h"

/// How a surface is shaded: named colours and numbers with keywords, read by the renderer after the frame. The
/// lit surface reads "_BaseColor", "_EmissionColor" (only with the keyword "_EMISSION") and "_DissolveAmount"
/// (0 whole, 1 gone).
class Material {
public:
    explicit Material(Color base = Color::White()) { SetColor("_BaseColor", base); }

    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, Color value) { colors_[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    void EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
    bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) > 0; }

    /// "_BaseColor".
    Color GetColor() const { return GetColor("_BaseColor"); }
    void SetColor(Color value) { SetColor("_BaseColor", value); }
    /// The emission actually drawn: "_EmissionColor" while "_EMISSION" is on, else black.
    Color Emission() const;

    std::shared_ptr<Texture> mainTexture;
    /// Drawn after the opaque surfaces, blended by alpha, without writing depth.
    bool transparent = false;
    /// Adds its colour instead of blending (trails, particles, glows).
    bool additive = false;
    /// Takes no light: drawn in its base colour.
    bool unlit = false;

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::set<std::string> keywords_;
};
