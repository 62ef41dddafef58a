#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace Content {

/// A settings button that switches the music or the effects on and off. It shows the sound service's own state
/// whenever its window opens, so that it stays true when the menu is built again around a service that
/// outlived the last one.
class VolumeToggle : public Component {
public:
    bool music = true;
    float onVolume = 1;
    std::string caption;
    Ref<Label> label;
    Ref<Image> face;

protected:
    void OnCreate() override;
    void OnEnable() override { Show(); }

private:
    bool IsOn() const;
    void Toggle();
    void Show();
};

}  // namespace Content
