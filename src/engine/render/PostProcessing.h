#pragma once

#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Component.h"

/// A setting of a screen effect, with the switch that says the volume sets it.
template <class T>
struct VolumeParameter {
    T value{};
    bool overrideState = false;

    void Override(T v) {
        overrideState = true;
        value = v;
    }
};

/// One screen effect of a profile; an inactive one is not drawn.
class VolumeEffect {
public:
    virtual ~VolumeEffect() = default;
    bool active = true;
};

/// Bright parts glow past their edges: what is brighter than the threshold spreads, times the intensity.
class Bloom : public VolumeEffect {
public:
    VolumeParameter<float> intensity{0};
    VolumeParameter<float> threshold{0.9f};
};

/// The corners darken toward a colour.
class Vignette : public VolumeEffect {
public:
    VolumeParameter<float> intensity{0};
    VolumeParameter<Color> color{Color::Black()};
};

/// Red and blue split apart toward the edges; intensity 0 to 1.
class ChromaticAberration : public VolumeEffect {
public:
    VolumeParameter<float> intensity{0};
};

/// The picture bulges outward (positive, -1 to 1) or pinches inward (negative).
class LensDistortion : public VolumeEffect {
public:
    VolumeParameter<float> intensity{0};
};

/// The screen effects a volume draws, an authored asset shared by the volumes that use it.
class PostProcessProfile {
public:
    template <class T>
    T* Resolve() const {
        for (const auto& e : effects_)
            if (auto* found = dynamic_cast<T*>(e.get())) return found;
        return nullptr;
    }
    template <class T>
    T& Add() {
        if (T* found = Resolve<T>()) return *found;
        effects_.push_back(std::make_unique<T>());
        return static_cast<T&>(*effects_.back());
    }

private:
    std::vector<std::unique_ptr<VolumeEffect>> effects_;
};

/// Draws its profile's screen effects over the whole screen while it is enabled (the last enabled one wins).
class PostProcessVolume : public Component {
public:
    std::shared_ptr<PostProcessProfile> profile = std::make_shared<PostProcessProfile>();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
