#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

class Button;
class Image;

namespace General {

/// One tile of the skin grid: it offers one skin, marks it owned or equipped, and selects itself when pressed.
class Skin : public Component {
public:
    std::string skinId;
    /// Lit only on the selected tile.
    Ref<Image> outlineImage;

    const std::string& SkinId() const { return skinId; }
    Ref<Image> SkinImage() const { return skinImage; }
    Ref<Image> OutlineImage() const { return outlineImage; }

    /// Shows the owned and equipped marks as the record has them.
    void UpdateIndicators();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void Clicked();

    Ref<Image> skinImage;
    Ref<Image> ownedIndicator;
    Ref<Image> equippedIndicator;
    Ref<Button> _button;
};

}  // namespace General
